#!/usr/bin/env python3
"""Computes the vernal and autumnal equinox day of every year 1601-2999 as the
day of the month in Japan Standard Time (UTC+9) and writes Syunbun.TXT and
Syuubun.TXT for Quorvane.

Method: J. Meeus, Astronomical Algorithms, 2nd ed., chapter 27: the mean
equinox for the years +1000..+3000 (table 27.B) corrected by the 24 periodic
terms of table 27.C; the result is in Terrestrial Time. Universal Time is
TT - DeltaT, with DeltaT from the polynomial expressions of Espenak and Meeus
(NASA Five Millennium Canon of Solar Eclipses, 2006). JST = UT + 9 h.

For the years in which the day has been officially announced (the Japanese
national holidays since 1948, from the National Astronomical Observatory of
Japan's annual almanac), the announced day is written and the computation is
checked against it; a mismatch is reported on standard error.

Usage: tools/equinox.py OUTPUT_FOLDER
"""

import math
import sys
from pathlib import Path

FIRST_YEAR, LAST_YEAR = 1601, 2999

# (A, B, C) of table 27.C: S = sum A cos(B + C T), degrees.
PERIODIC = [
    (485, 324.96, 1934.136), (203, 337.23, 32964.467), (199, 342.08, 20.186),
    (182, 27.85, 445267.112), (156, 73.14, 45036.886), (136, 171.52, 22518.443),
    (77, 222.54, 65928.934), (74, 296.72, 3034.906), (70, 243.58, 9037.513),
    (58, 119.81, 33718.147), (52, 297.17, 150.678), (50, 21.02, 2281.226),
    (45, 247.54, 29929.562), (44, 325.15, 31555.956), (29, 60.93, 4443.417),
    (18, 155.12, 67555.328), (17, 288.79, 4562.452), (16, 198.04, 62894.029),
    (14, 199.76, 31436.921), (12, 95.39, 14577.848), (12, 287.11, 31931.756),
    (12, 320.81, 34777.259), (9, 227.73, 1222.114), (8, 15.45, 16859.074),
]

# Announced days (day of the month) of the equinox holidays since the
# national-holiday law of 1948-07-20 (vernal from 1949, autumnal from 1948),
# up to the latest announcement (2027, announced in February 2026).
PUBLISHED_VERNAL = {
    1949: 21, 1950: 21, 1951: 21, 1952: 21, 1953: 21, 1954: 21, 1955: 21, 1956: 21, 1957: 21, 1958: 21,
    1959: 21, 1960: 20, 1961: 21, 1962: 21, 1963: 21, 1964: 20, 1965: 21, 1966: 21, 1967: 21, 1968: 20,
    1969: 21, 1970: 21, 1971: 21, 1972: 20, 1973: 21, 1974: 21, 1975: 21, 1976: 20, 1977: 21, 1978: 21,
    1979: 21, 1980: 20, 1981: 21, 1982: 21, 1983: 21, 1984: 20, 1985: 21, 1986: 21, 1987: 21, 1988: 20,
    1989: 21, 1990: 21, 1991: 21, 1992: 20, 1993: 20, 1994: 21, 1995: 21, 1996: 20, 1997: 20, 1998: 21,
    1999: 21, 2000: 20, 2001: 20, 2002: 21, 2003: 21, 2004: 20, 2005: 20, 2006: 21, 2007: 21, 2008: 20,
    2009: 20, 2010: 21, 2011: 21, 2012: 20, 2013: 20, 2014: 21, 2015: 21, 2016: 20, 2017: 20, 2018: 21,
    2019: 21, 2020: 20, 2021: 20, 2022: 21, 2023: 21, 2024: 20, 2025: 20, 2026: 20, 2027: 21,
}
PUBLISHED_AUTUMNAL = {
    1948: 23, 1949: 23, 1950: 23, 1951: 24, 1952: 23, 1953: 23, 1954: 23, 1955: 24, 1956: 23, 1957: 23,
    1958: 23, 1959: 24, 1960: 23, 1961: 23, 1962: 23, 1963: 24, 1964: 23, 1965: 23, 1966: 23, 1967: 24,
    1968: 23, 1969: 23, 1970: 23, 1971: 24, 1972: 23, 1973: 23, 1974: 23, 1975: 24, 1976: 23, 1977: 23,
    1978: 23, 1979: 24, 1980: 23, 1981: 23, 1982: 23, 1983: 23, 1984: 23, 1985: 23, 1986: 23, 1987: 23,
    1988: 23, 1989: 23, 1990: 23, 1991: 23, 1992: 23, 1993: 23, 1994: 23, 1995: 23, 1996: 23, 1997: 23,
    1998: 23, 1999: 23, 2000: 23, 2001: 23, 2002: 23, 2003: 23, 2004: 23, 2005: 23, 2006: 23, 2007: 23,
    2008: 23, 2009: 23, 2010: 23, 2011: 23, 2012: 22, 2013: 23, 2014: 23, 2015: 23, 2016: 22, 2017: 23,
    2018: 23, 2019: 23, 2020: 22, 2021: 23, 2022: 23, 2023: 23, 2024: 22, 2025: 23, 2026: 23, 2027: 23,
}


def mean_equinox_jde(year, autumnal):
    """Table 27.B, years +1000..+3000."""
    y = (year - 2000) / 1000.0
    if autumnal:
        return (2451810.21715 + 365242.01767 * y - 0.11575 * y**2
                + 0.00337 * y**3 + 0.00078 * y**4)
    return (2451623.80984 + 365242.37404 * y + 0.05169 * y**2
            - 0.00411 * y**3 - 0.00057 * y**4)


def equinox_jde(year, autumnal):
    jde0 = mean_equinox_jde(year, autumnal)
    t = (jde0 - 2451545.0) / 36525.0
    w = math.radians(35999.373 * t - 2.47)
    dl = 1 + 0.0334 * math.cos(w) + 0.0007 * math.cos(2 * w)
    s = sum(a * math.cos(math.radians(b + c * t)) for a, b, c in PERIODIC)
    return jde0 + 0.00001 * s / dl


def delta_t_seconds(year):
    """Espenak & Meeus (2006) polynomials, 1600 onwards; year may be fractional."""
    y = year
    if y < 1700:
        t = y - 1600
        return 120 - 0.9808 * t - 0.01532 * t**2 + t**3 / 7129
    if y < 1800:
        t = y - 1700
        return 8.83 + 0.1603 * t - 0.0059285 * t**2 + 0.00013336 * t**3 - t**4 / 1174000
    if y < 1860:
        t = y - 1800
        return (13.72 - 0.332447 * t + 0.0068612 * t**2 + 0.0041116 * t**3
                - 0.00037436 * t**4 + 0.0000121272 * t**5 - 0.0000001699 * t**6
                + 0.000000000875 * t**7)
    if y < 1900:
        t = y - 1860
        return (7.62 + 0.5737 * t - 0.251754 * t**2 + 0.01680668 * t**3
                - 0.0004473624 * t**4 + t**5 / 233174)
    if y < 1920:
        t = y - 1900
        return -2.79 + 1.494119 * t - 0.0598939 * t**2 + 0.0061966 * t**3 - 0.000197 * t**4
    if y < 1941:
        t = y - 1920
        return 21.20 + 0.84493 * t - 0.076100 * t**2 + 0.0020936 * t**3
    if y < 1961:
        t = y - 1950
        return 29.07 + 0.407 * t - t**2 / 233 + t**3 / 2547
    if y < 1986:
        t = y - 1975
        return 45.45 + 1.067 * t - t**2 / 260 - t**3 / 718
    if y < 2005:
        t = y - 2000
        return (63.86 + 0.3345 * t - 0.060374 * t**2 + 0.0017275 * t**3
                + 0.000651814 * t**4 + 0.00002373599 * t**5)
    if y < 2050:
        t = y - 2000
        return 62.92 + 0.32217 * t + 0.005589 * t**2
    if y < 2150:
        return -20 + 32 * ((y - 1820) / 100) ** 2 - 0.5628 * (2150 - y)
    return -20 + 32 * ((y - 1820) / 100) ** 2


def jd_to_calendar(jd):
    """Gregorian calendar date (year, month, day with fraction) of a Julian Day (Meeus ch. 7)."""
    jd += 0.5
    z = int(jd)
    f = jd - z
    alpha = int((z - 1867216.25) / 36524.25)
    a = z + 1 + alpha - alpha // 4
    b = a + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    day = b - d - int(30.6001 * e) + f
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return year, month, day


def equinox_day_jst(year, autumnal):
    """Day of the month in JST and the minutes from the nearest JST midnight."""
    jde = equinox_jde(year, autumnal)
    month_frac = 8.7 if autumnal else 2.7  # the equinox falls about here in the year
    jd_ut = jde - delta_t_seconds(year + month_frac / 12) / 86400.0
    y, m, d = jd_to_calendar(jd_ut + 9 / 24)
    assert y == year and m == (9 if autumnal else 3), (year, y, m, d)
    frac = d - int(d)
    margin = min(frac, 1 - frac) * 24 * 60
    return int(d), margin


def run_lines(days):
    """Lines of ten years each: 'yyyy dd,dd,...'."""
    lines = []
    years = sorted(days)
    for i in range(0, len(years), 10):
        chunk = years[i:i + 10]
        lines.append("%d %s" % (chunk[0], ",".join("%02d" % days[y] for y in chunk)))
    return lines


HEADER = {
    False: ("春分の日", "3月", "Syunbun"),
    True: ("秋分の日", "9月", "Syuubun"),
}


def write_file(folder, autumnal, days, published, close_calls):
    name, month, word = HEADER[autumnal]
    pub_years = sorted(published)
    lines = [
        "# %s.TXT: %sの日付（%sの何日か）。Quorvane の定義ファイルです。" % (word, name, month),
        "#",
        "# 書式: 1行に「開始年」「空白またはタブ」「日(2桁)をコンマで区切った並び」。",
        "#   最初の日が開始年の日、次の日がその翌年の日、…となります。",
        "#   例: 2016 20,20,21,21  → 2016年と2017年は20日、2018年と2019年は21日",
        "#   日は01〜30の2桁、コンマの前後に空白は入れません。「#」から行末まではコメントです。",
        "#   同じ年が何度も出てきたときは後の行が有効です。書かれていない年は%s日です。"
        % ("23" if autumnal else "21"),
        "#",
        "# 出典:",
    ]
    if pub_years:
        lines.append("#   %d年〜%d年: 国立天文台が暦要項で公表した日（国民の祝日）。"
                     % (pub_years[0], pub_years[-1]))
    lines += [
        "#   それ以外の年: 天文計算による値（日本標準時）。J. Meeus『Astronomical Algorithms』",
        "#   第27章の方法（平均分点と24項の補正）で力学時の分点時刻を求め、Espenak・Meeus の",
        "#   ΔT 多項式で世界時に直し、9時間を加えた日付です。遠い過去と未来ほど ΔT の",
        "#   不確かさが大きく、分点が真夜中に近い年は1日ずれることがあります。",
        "#   将来の祝日は前年2月の官報で正式に決まります。公表後はこの表を直して下さい。",
        "#",
        "# このファイルは tools/equinox.py で作り直せます。",
    ]
    if close_calls:
        lines.append("# 計算値が日本標準時の0時から10分以内の年（1日ずれる可能性が高い年）:")
        for i in range(0, len(close_calls), 12):
            lines.append("#   " + " ".join(str(y) for y in close_calls[i:i + 12]))
    lines.append("")
    lines += run_lines(days)
    text = "\r\n".join(lines) + "\r\n"
    path = Path(folder) / ("%s.TXT" % word)
    path.write_bytes(b"\xef\xbb\xbf" + text.encode("utf-8"))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    status = 0
    for autumnal in (False, True):
        published = PUBLISHED_AUTUMNAL if autumnal else PUBLISHED_VERNAL
        days = {}
        close = []
        for year in range(FIRST_YEAR, LAST_YEAR + 1):
            day, margin = equinox_day_jst(year, autumnal)
            if year in published:
                if published[year] != day:
                    print("%d %s: computed %d, announced %d" % (year, HEADER[autumnal][2], day, published[year]),
                          file=sys.stderr)
                    status = 1
                day = published[year]
            elif margin < 10:
                close.append(year)
            days[year] = day
        write_file(sys.argv[1], autumnal, days, published, close)
    return status


if __name__ == "__main__":
    sys.exit(main())
