#!/usr/bin/env python3
"""Writes definition-file folders whose loading or counting once grew far faster
than the file: each case is a copy of the standard files in which one file is
replaced by a large generated one. bench/slow_inputs.sh times them.

Usage: tools/make_slow_inputs.py STANDARD_FOLDER OUTPUT_FOLDER [CASE ...]
Without CASE names every case is written. Cases:
  absolute-1000      1,000 absolute ranges 1601/1/1-2999/12/31 in Holiday.TXT
  absolute-10000     10,000 of them
  yearly-1000000     1,000,000 yearly ranges 1601-2999/1/1-12/31 in Holiday.TXT
  sat-periods        one "Sat" line with 100,000 periods in [Holiday of Week]
  sat-lines          100,000 "Sat,period" lines in [Holiday of Week]
  day-duplicates     1,000,000 entries of one name in Day.TXT
  ones-200mb         200 MB of "1/1" lines in Holiday.TXT
  comments-200mb     200 MB of comment lines in Holiday.TXT
  long-line-50mb     one bad line of 50 MB in Holiday.TXT
  syunbun-line-50mb  one Syunbun.TXT line of 50 MB (17 million days from 1601)
  named-100000       100,000 named lines of distinct names in Holiday.TXT (timed with ics)
"""

import datetime
import os
import shutil
import sys

FILES = ["Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"]
MB = 1024 * 1024


def periods(count):
    """count distinct periods of 1 to 60 days, one after another from 1700."""
    day = datetime.date(1700, 1, 1)
    for i in range(count):
        end = day + datetime.timedelta(days=i % 60)
        yield f"{day.year}/{day.month}/{day.day}-{end.year}/{end.month}/{end.day}"
        day = end + datetime.timedelta(days=1)
        if day.year > 2990:
            day = datetime.date(1700, 1, 1)


def weekly(lines):
    return ("[Holiday of Week]\r\nSun\r\n" + "".join(l + "\r\n" for l in lines)).encode()


def named_lines(count):
    """count yearly lines "m/d # 休日N", every date of the year named many times."""
    start = datetime.date(2001, 1, 1)
    lines = []
    for i in range(count):
        day = start + datetime.timedelta(days=i % 365)
        lines.append(f"{day.month}/{day.day} # 休日{i}\r\n")
    return "".join(lines).encode()


def repeated(line, total_bytes):
    unit = (line + "\r\n").encode()
    return unit * (total_bytes // len(unit))


CASES = {
    "absolute-1000": ("Holiday.TXT", lambda: b"1601/1/1-2999/12/31\r\n" * 1000),
    "absolute-10000": ("Holiday.TXT", lambda: b"1601/1/1-2999/12/31\r\n" * 10000),
    "yearly-1000000": ("Holiday.TXT", lambda: b"1601-2999/1/1-12/31\r\n" * 1000000),
    "sat-periods": ("Specialday.TXT", lambda: weekly(["Sat" + "".join("," + p for p in periods(100000))])),
    "sat-lines": ("Specialday.TXT", lambda: weekly("Sat," + p for p in periods(100000))),
    "day-duplicates": ("Day.TXT", lambda: ("今日,Today\r\n" + "誕生日,1990/4/1\r\n" * 1000000).encode()),
    "ones-200mb": ("Holiday.TXT", lambda: repeated("1/1", 200 * MB)),
    "comments-200mb": ("Holiday.TXT", lambda: repeated("# " + "comment " * 8, 200 * MB)),
    "long-line-50mb": ("Holiday.TXT", lambda: b"1/1\r\n" + b"x" * (50 * MB) + b"\r\n"),
    "syunbun-line-50mb": ("Syunbun.TXT", lambda: b"1601 " + b"20," * (50 * MB // 3) + b"20\r\n"),
    "named-100000": ("Holiday.TXT", lambda: named_lines(100000)),
}


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    standard, output = sys.argv[1], sys.argv[2]
    names = sys.argv[3:] or list(CASES)
    for name in names:
        file, make = CASES[name]
        folder = os.path.join(output, name)
        os.makedirs(folder, exist_ok=True)
        for f in FILES:
            shutil.copyfile(os.path.join(standard, f), os.path.join(folder, f))
        with open(os.path.join(folder, file), "wb") as out:
            out.write(make())
        print(f"{folder}: {file} {os.path.getsize(os.path.join(folder, file)):,} bytes")


if __name__ == "__main__":
    main()
