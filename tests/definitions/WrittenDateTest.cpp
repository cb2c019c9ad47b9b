/*
 * Checks how dates and years typed as text are read, and how days are written back in Japanese era
 * form. Parse and ParseYear answer with a status, a value and a reason, and the tests compare
 * these with tables written by hand: Date means the value counts, Refused means the text has the
 * form of a date or year but is not accepted, and NotWritten means it has no such form. A loop
 * from FirstDate to LastDate then ties the writing functions to Parse, so a change to a written
 * form has to be made on both sides.
 */
#include "WrittenDate.h"

#include "QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using WrittenDate::TStatus;

namespace {

// Expected days are serial numbers, so consecutive days differ by one. The era tests rely on this
// when they add 1 to the last day of an era.
TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

// The literals hold kanji and full-width digits as UTF-8 bytes, so they are decoded as such. An
// 8-bit Latin-1 conversion would turn each kanji into several characters and no row would match.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// An era year becomes a western year by adding the year before the era's first: 令和8年 is 2018 + 8 =
// 2026, S64 is 1925 + 64 = 1989 and M6 is 1867 + 6 = 1873. Half-width and full-width digits, kanji
// numbers, 元 for 1 and a space after the era name must all lead to the same serial.
TEST(WrittenDate, EveryFormReadsAsItsDay)
{
    const struct {
        const char* Text;
        TDate Expected;
    } kCases[] = {
        // The forms the commands took before, unchanged.
        {"2026/4/1", D(2026, 4, 1)},
        {"2026/04/01", D(2026, 4, 1)},
        {"2026-04-01", D(2026, 4, 1)},
        {"1601/1/1", D(1601, 1, 1)},
        {"2999/12/31", D(2999, 12, 31)},
        // More Western forms.
        {"2026-4-1", D(2026, 4, 1)},
        {"2026.4.1", D(2026, 4, 1)},
        {"2026.04.01", D(2026, 4, 1)},
        {"20260401", D(2026, 4, 1)},
        {"2026年4月1日", D(2026, 4, 1)},
        {"２０２６/４/１", D(2026, 4, 1)},
        {"２０２６／４／１", D(2026, 4, 1)},
        {"２０２６０４０１", D(2026, 4, 1)},
        {"２０２６年４月１日", D(2026, 4, 1)},
        // Era forms.
        {"令和8年12月16日", D(2026, 12, 16)},
        {"令和1年5月1日", D(2019, 5, 1)},
        {"令和元年5月1日", D(2019, 5, 1)},
        {"R8/12/16", D(2026, 12, 16)},
        {"R8.12.16", D(2026, 12, 16)},
        {"R8-12-16", D(2026, 12, 16)},
        {"r8/12/16", D(2026, 12, 16)},
        {"R08/12/16", D(2026, 12, 16)},
        {"R8年12月16日", D(2026, 12, 16)},
        {"令和8/12/16", D(2026, 12, 16)},
        {"令和 8年12月16日", D(2026, 12, 16)},
        {"令和　8年12月16日", D(2026, 12, 16)}, // U+3000
        {"R 8/12/16", D(2026, 12, 16)},
        {"令和８年１２月１６日", D(2026, 12, 16)},
        {"Ｒ８／１２／１６", D(2026, 12, 16)},
        {"ｒ８．１２．１６", D(2026, 12, 16)},
        {"令和八年十二月十六日", D(2026, 12, 16)},
        {"令和二十年一月三十一日", D(2038, 1, 31)},
        {"平成十年十月十日", D(1998, 10, 10)},
        {"令和元年五月一日", D(2019, 5, 1)},
        {"H1/1/8", D(1989, 1, 8)},
        {"h31.4.30", D(2019, 4, 30)},
        {"S64/1/7", D(1989, 1, 7)},
        {"T1/7/30", D(1912, 7, 30)},
        {"M45/7/29", D(1912, 7, 29)},
        {"M6/1/1", D(1873, 1, 1)},
        {"令和6年2月29日", D(2024, 2, 29)},
        {"令和981年12月31日", D(2999, 12, 31)},
    };
    // Expectations, not assertions, so one bad row does not hide the rows after it. The trace
    // names the text that failed.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        const WrittenDate::TDateResult r = WrittenDate::Parse(U(c.Text));
        EXPECT_EQ(r.Status, TStatus::Date) << r.Reason.toStdString();
        EXPECT_EQ(r.Date, c.Expected);
        // A null and an empty QString compare equal, so this asks for no message, whichever of the
        // two Parse returns.
        EXPECT_EQ(r.Reason, QString());
    }
}

// Dates of the proclamations of each change of era (明治45年7月30日 改元の詔書,
// 昭和元年12月25日, 昭和64年1月7日 政令第1号 effective 1989/1/8, 平成31年
// 政令第143号 effective 2019/5/1); 明治 from the Gregorian calendar's start in
// Japan, 明治6年1月1日 (明治5年太政官布告第337号).
TEST(WrittenDate, LastAndFirstDayOfEachEra)
{
    // The texts serve twice, as input for Parse and as the exact output expected of EraDateText.
    // They must therefore stay in the form that function writes: 元年 for the first year, plain
    // half-width digits and no spaces.
    const struct {
        const char* Last;
        TDate LastDay;
        const char* First;
    } kCases[] = {
        {"明治45年7月29日", D(1912, 7, 29), "大正元年7月30日"},
        {"大正15年12月24日", D(1926, 12, 24), "昭和元年12月25日"},
        {"昭和64年1月7日", D(1989, 1, 7), "平成元年1月8日"},
        {"平成31年4月30日", D(2019, 4, 30), "令和元年5月1日"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Last);
        const auto last = WrittenDate::Parse(U(c.Last));
        const auto first = WrittenDate::Parse(U(c.First));
        ASSERT_EQ(last.Status, TStatus::Date) << last.Reason.toStdString();
        ASSERT_EQ(first.Status, TStatus::Date) << first.Reason.toStdString();
        EXPECT_EQ(last.Date, c.LastDay);
        // No day may be lost or counted twice at a change of era: 昭和64年1月7日 is 1989/1/7, and the
        // next serial, 1989/1/8, must be 平成元年1月8日.
        EXPECT_EQ(first.Date, c.LastDay + 1);
        EXPECT_EQ(WrittenDate::EraDateText(c.LastDay), U(c.Last));
        EXPECT_EQ(WrittenDate::EraDateText(c.LastDay + 1), U(c.First));
    }
}

// A refusal either quotes the text as typed or names the day that was probably meant. For the
// latter the era year is counted on past the era's end: 大正16年 is 1911 + 16 = 1927, which is 昭和2年.
// In an era's first or last year the message gives the limiting day instead, and the same day in
// the neighbouring era.
TEST(WrittenDate, RefusedDatesSayWhyAndWhatWasMeant)
{
    // One message for any day up to 明治5年, whether or not the day would exist in the Gregorian
    // calendar.
    const char* const kMeiji = "明治5年までは旧暦のため扱えません。明治6年1月1日（1873年1月1日）から指定できます。";
    const struct {
        const char* Text;
        const char* Reason;
    } kCases[] = {
        // The messages of the commands before, word for word.
        {"2026/2/30", "\"2026/2/30\" は日付ではありません。"},
        {"2026-02-30", "\"2026-02-30\" は日付ではありません。"},
        {"2026/13/1", "\"2026/13/1\" は日付ではありません。"},
        {"2026/0/1", "\"2026/0/1\" は日付ではありません。"},
        {"1600/12/31", "\"1600/12/31\" は 1601/1/1 から 2999/12/31 の範囲にありません。"},
        {"3000/1/1", "\"3000/1/1\" は 1601/1/1 から 2999/12/31 の範囲にありません。"},
        {"0000/1/1", "\"0000/1/1\" は 1601/1/1 から 2999/12/31 の範囲にありません。"},
        {"20260230", "\"20260230\" は日付ではありません。"},
        {"2026.4.31", "\"2026.4.31\" は日付ではありません。"},
        {"２０２６/２/３０", "\"２０２６/２/３０\" は日付ではありません。"}, // quoted as typed
        {"2026年2月30日", "\"2026年2月30日\" は日付ではありません。"},
        // Past the end of an era, in its last year and after it.
        {"昭和64年1月8日", "昭和64年は1月7日までです。1月8日は平成元年1月8日です。"},
        {"S64/1/8", "昭和64年は1月7日までです。1月8日は平成元年1月8日です。"},
        {"平成31年5月1日", "平成31年は4月30日までです。5月1日は令和元年5月1日です。"},
        {"明治45年7月30日", "明治45年は7月29日までです。7月30日は大正元年7月30日です。"},
        {"大正15年12月25日", "大正15年は12月24日までです。12月25日は昭和元年12月25日です。"},
        {"大正16年1月1日", "大正は15年までです。大正16年1月1日は昭和2年1月1日です。"},
        {"H32/4/1", "平成は31年までです。平成32年4月1日は令和2年4月1日です。"},
        {"昭和65年1月7日", "昭和は64年までです。昭和65年1月7日は平成2年1月7日です。"},
        {"明治46年1月1日", "明治は45年までです。明治46年1月1日は大正2年1月1日です。"},
        // Before the start of an era, in its first year.
        {"令和元年4月30日", "令和元年は5月1日からです。4月30日は平成31年4月30日です。"},
        {"平成元年1月7日", "平成元年は1月8日からです。1月7日は昭和64年1月7日です。"},
        {"昭和元年12月24日", "昭和元年は12月25日からです。12月24日は大正15年12月24日です。"},
        {"大正元年7月29日", "大正元年は7月30日からです。7月29日は明治45年7月29日です。"},
        // 0年, the lunisolar 明治 years, days that do not exist, the range.
        {"令和0年5月1日", "令和0年はありません。令和は元年から数えます。"},
        {"H0/1/8", "平成0年はありません。平成は元年から数えます。"},
        {"明治5年12月31日", kMeiji},
        {"明治元年10月23日", kMeiji},
        {"M5/12/2", kMeiji},
        {"令和8年2月29日", "\"令和8年2月29日\" は日付ではありません。"},
        {"R8/13/1", "\"R8/13/1\" は日付ではありません。"},
        {"令和8年4月31日", "\"令和8年4月31日\" は日付ではありません。"},
        {"令和982年1月1日", "\"令和982年1月1日\" は 1601/1/1 から 2999/12/31 の範囲にありません。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        const WrittenDate::TDateResult r = WrittenDate::Parse(U(c.Text));
        EXPECT_EQ(r.Status, TStatus::Refused);
        EXPECT_EQ(r.Reason, U(c.Reason));
    }
}

// These texts must be left to the caller without a message, since they could be names. The near
// misses fix the limits of the grammar: no spaces around the date, the same separator twice, at
// most two digits for a month, exactly eight digits when there is no separator, and 年, 月 and 日
// either complete or absent.
TEST(WrittenDate, OtherTextsAreNoWrittenDateAndMayBeNames)
{
    const char* const kCases[] = {
        "", "今日", "誕生日", " 2026/4/1", "2026/4/1 ", "2026/4-1", "2026/123/1", "01990/4/1", "2026", "202604011",
        "2026040", "2026年4/1", "2026/4/1日", "R8/12", "R", "令和", "令和8年", "X8/12/16", "令和8年12月16",
        "R8/12/16日", "R1234/1/1", "令和一十年1月1日", "令和8年十二月十六", "明治6/1/1/1", "*/1/1", "@/4/1",
    };
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        const WrittenDate::TDateResult r = WrittenDate::Parse(U(text));
        EXPECT_EQ(r.Status, TStatus::NotWritten);
        EXPECT_EQ(r.Reason, QString());
    }
}

// The round trip covers about 511,000 days, so leap days and era limits are met without being
// listed. Assertions end the test at the first bad day; expectations could print a message for
// each of them.
TEST(WrittenDate, EveryDayReadsBackFromItsWrittenForms)
{
    // 1601/1/1 .. 2999/12/31 in the short form; from 1873 also in the era form.
    int eraDays = 0;
    for (TDate date = FirstDate; date <= LastDate; ++date) {
        const TYmd ymd = YmdFromSerial(date);
        const QString western =
            QString::number(ymd.Year) + u'/' + QString::number(ymd.Month) + u'/' + QString::number(ymd.Day);
        const auto w = WrittenDate::Parse(western);
        ASSERT_EQ(w.Status, TStatus::Date) << western.toStdString();
        ASSERT_EQ(w.Date, date) << western.toStdString();
        // Before 1873 the short form falls back to the western one, so it can be parsed for the
        // whole range and needs no check for empty text.
        const QString shortForm = WrittenDate::EraShortDateText(date);
        const auto s = WrittenDate::Parse(shortForm);
        ASSERT_EQ(s.Status, TStatus::Date) << shortForm.toStdString();
        ASSERT_EQ(s.Date, date) << shortForm.toStdString();
        const QString era = WrittenDate::EraDateText(date);
        // Tests both directions: a missing era text from 1873 on fails, and so does an era text
        // for an earlier day.
        ASSERT_EQ(era.isEmpty(), ymd.Year < 1873) << western.toStdString();
        if (era.isEmpty())
            continue;
        ++eraDays;
        // Numbers without leading zeros, as people write them.
        ASSERT_FALSE(era.contains(QRegularExpression(QStringLiteral("(^|[^0-9])0")))) << era.toStdString();
        const auto e = WrittenDate::Parse(era);
        ASSERT_EQ(e.Status, TStatus::Date) << era.toStdString();
        ASSERT_EQ(e.Date, date) << era.toStdString();
    }
    // Both ends count, hence the 1. This also fails if the loop skipped the era part.
    EXPECT_EQ(eraDays, LastDate - D(1873, 1, 1) + 1);
}

TEST(WrittenDate, EraTextKeepsTheWesternFormBefore1873)
{
    EXPECT_EQ(WrittenDate::EraDateText(D(2026, 12, 16)), U("令和8年12月16日"));
    EXPECT_EQ(WrittenDate::EraDateText(D(2019, 5, 1)), U("令和元年5月1日"));
    EXPECT_EQ(WrittenDate::EraDateText(D(2999, 12, 31)), U("令和981年12月31日"));
    EXPECT_EQ(WrittenDate::EraDateText(D(1873, 1, 1)), U("明治6年1月1日"));
    // The day before 明治6年1月1日 is the last one without an era text. Callers of EraDateText must
    // expect an empty string there.
    EXPECT_EQ(WrittenDate::EraDateText(D(1872, 12, 31)), QString());
    EXPECT_EQ(WrittenDate::EraDateText(FirstDate), QString());
    // The second argument is returned only when the day has no era text. On the next line the day
    // has one, so the western text passed in is ignored.
    EXPECT_EQ(WrittenDate::EraDateTextOr(D(1872, 12, 31), U("1872/12/31")), U("1872/12/31"));
    EXPECT_EQ(WrittenDate::EraDateTextOr(D(1873, 1, 1), U("1873/1/1")), U("明治6年1月1日"));
    EXPECT_EQ(WrittenDate::EraShortDateText(D(2026, 12, 16)), U("R8/12/16"));
    // The short form writes the first year as 1, where the long form writes 元.
    EXPECT_EQ(WrittenDate::EraShortDateText(D(2019, 5, 1)), U("R1/5/1"));
    EXPECT_EQ(WrittenDate::EraShortDateText(D(1989, 1, 7)), U("S64/1/7"));
    EXPECT_EQ(WrittenDate::EraShortDateText(D(1872, 12, 31)), U("1872/12/31"));
}

// A year in which the era changed carries both names, the older first: 1989 is 昭和64年 until January
// 7 and 平成元年 after it. Before 1873 the brackets are left out altogether.
TEST(WrittenDate, YearHeadingNamesEveryEraOfTheYear)
{
    const struct {
        int Year;
        const char* Heading;
    } kCases[] = {
        {2027, "2027年（令和9年）"},
        {2020, "2020年（令和2年）"},
        {2019, "2019年（平成31年・令和元年）"},
        {1989, "1989年（昭和64年・平成元年）"},
        {1926, "1926年（大正15年・昭和元年）"},
        {1912, "1912年（明治45年・大正元年）"},
        {1873, "1873年（明治6年）"},
        {1872, "1872年"},
        {1601, "1601年"},
        {2999, "2999年（令和981年）"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Year);
        EXPECT_EQ(WrittenDate::YearHeading(c.Year), U(c.Heading));
    }
}

// Unlike Parse, ParseYear gives a reason for NotWritten too, as the last rows show. A year past
// the end of its era can fall in a year with two eras, and then both are named: S94 is 1925 + 94 =
// 2019, so 平成31年・令和元年. 令和982年 would be 2018 + 982 = 3000, one past the range.
TEST(WrittenDate, YearsReadAsNumbersOrEraYears)
{
    const char* const kMeiji = "明治5年までは旧暦のため扱えません。明治6年1月1日（1873年1月1日）から指定できます。";
    const struct {
        const char* Text;
        TStatus Status;
        int Year;
        const char* Reason;
    } kCases[] = {
        {"2027", TStatus::Date, 2027, ""},
        {"1601", TStatus::Date, 1601, ""},
        {"2999", TStatus::Date, 2999, ""},
        {"２０２７", TStatus::Date, 2027, ""},
        {"R9", TStatus::Date, 2027, ""},
        {"r9", TStatus::Date, 2027, ""},
        {"Ｒ９", TStatus::Date, 2027, ""},
        {"令和9年", TStatus::Date, 2027, ""},
        {"令和9", TStatus::Date, 2027, ""},
        {"令和 9年", TStatus::Date, 2027, ""},
        {"令和九年", TStatus::Date, 2027, ""},
        {"令和元年", TStatus::Date, 2019, ""},
        {"H31", TStatus::Date, 2019, ""},
        {"S64", TStatus::Date, 1989, ""},
        {"明治6年", TStatus::Date, 1873, ""},
        {"M45", TStatus::Date, 1912, ""},
        {"1600", TStatus::Refused, 0, "年は 1601 から 2999 で指定して下さい: 1600"},
        {"3000", TStatus::Refused, 0, "年は 1601 から 2999 で指定して下さい: 3000"},
        {"令和0年", TStatus::Refused, 0, "令和0年はありません。令和は元年から数えます。"},
        {"平成32年", TStatus::Refused, 0, "平成は31年までです。平成32年は令和2年です。"},
        {"大正16", TStatus::Refused, 0, "大正は15年までです。大正16年は昭和2年です。"},
        {"S94", TStatus::Refused, 0, "昭和は64年までです。昭和94年は平成31年・令和元年です。"},
        {"明治5年", TStatus::Refused, 0, kMeiji},
        {"令和982年", TStatus::Refused, 0, "年は 1601 から 2999 で指定して下さい: 令和982年"},
        {"abc", TStatus::NotWritten, 0, "年は 1601 から 2999 で指定して下さい: abc"},
        {"R9/1", TStatus::NotWritten, 0, "年は 1601 から 2999 で指定して下さい: R9/1"},
        {"", TStatus::NotWritten, 0, "年は 1601 から 2999 で指定して下さい: "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        const WrittenDate::TYearResult r = WrittenDate::ParseYear(U(c.Text));
        EXPECT_EQ(r.Status, c.Status);
        // Year is 0 whenever the status is not Date, so the number alone already tells a failure
        // from a year.
        EXPECT_EQ(r.Year, c.Year);
        EXPECT_EQ(r.Reason, U(c.Reason));
    }
}

TEST(WrittenDate, KanjiEraYearsOfAHundredAndMore)
{
    // We used to stop at 九十九: 令和百年一月一日 was no date.
    const struct {
        const char* Text;
        // An optional instead of a special serial, so that no day number has to stand for "not
        // read".
        std::optional<TDate> Expected; // none: not a written date
    } kCases[] = {
        {"令和百年一月一日", D(2118, 1, 1)},
        {"令和百一年一月一日", D(2119, 1, 1)},
        {"令和百十年一月一日", D(2128, 1, 1)},
        {"令和二百年十二月三十一日", D(2218, 12, 31)},
        {"令和九百八十一年一月一日", D(2999, 1, 1)},
        {"令和一百年一月一日", std::nullopt}, // 一百 is not written
        {"令和百百年一月一日", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        const WrittenDate::TDateResult r = WrittenDate::Parse(U(c.Text));
        // Must be tested before the value is used; dereferencing an empty optional is undefined.
        if (!c.Expected) {
            EXPECT_EQ(r.Status, TStatus::NotWritten);
        } else {
            EXPECT_EQ(r.Status, TStatus::Date) << r.Reason.toStdString();
            EXPECT_EQ(r.Date, *c.Expected);
        }
    }
    EXPECT_EQ(WrittenDate::ParseYear(U("令和百年")).Year, 2118);
}

TEST(WrittenDate, YearsWithTheirKanjiAndTextsThatLookLikeDates)
{
    // "list 2027年" used to be refused while "list 令和9年" was read.
    EXPECT_EQ(WrittenDate::ParseYear(U("2027年")).Year, 2027);
    EXPECT_EQ(WrittenDate::ParseYear(U("２０２７年")).Year, 2027);
    // Only says that no year may be read; whether the text is refused or not recognised is left
    // open.
    EXPECT_NE(WrittenDate::ParseYear(U("年")).Status, TStatus::Date);
    EXPECT_NE(WrittenDate::ParseYear(U("2027年年")).Status, TStatus::Date);
    // Incomplete dates count as looking like dates, in western, era and full-width forms, even
    // when they end in a separator.
    for (const char* text : {"2026/4", "26/4/1", "R8/4", "令和8年4月", "2026年4月", "2026-4-", "２０２６／４"})
        EXPECT_TRUE(WrittenDate::LooksLikeDate(U(text))) << text;
    // A bare number is not enough, though ParseYear reads 2026 as a year. The text with a line
    // feed guards the end of the match: in a regular expression a plain $ also matches before a
    // final newline.
    for (const char* text : {"誕生日", "1st", "2026/1/1x", "今日", "x2026/4", "2026", "2026/1/5\n"})
        EXPECT_FALSE(WrittenDate::LooksLikeDate(U(text))) << text;
}
