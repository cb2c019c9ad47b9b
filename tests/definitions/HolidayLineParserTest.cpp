/*
 * Runs holiday rule lines through ParseHolidayLines and checks the entries it fills and the
 * messages it records. The caller sizes the vector of entries, and entry i belongs to line i. A
 * faulty line gives one message and an inactive entry, and the lines after it are still parsed.
 * Most tests send a single line through Parse; those about order, leftover entries or repeated
 * lines call ParseHolidayLines with a vector of their own.
 */
#include "HolidayLineParser.h"
#include "QuotedMessage.h"
#include "RecordingDiagnostics.h"

#include <gtest/gtest.h>

namespace {

// The message text for a faulty line: lead, blank, the line in quotes, blank, tail.
QString Msg(const char* lead, const QString& line, const char* tail)
{
    return QuotedMessage(QString::fromUtf8(lead), line, QString::fromUtf8(tail));
}

struct TParsed {
    THolidayEntry Entry;
    QStringList Messages;
};

// Parses one line into a vector of one entry and hands back that entry with the message texts. The
// kind of each message is checked here, so every test that goes through Parse also requires faults
// to be errors. EXPECT is needed for that, because ASSERT cannot be used in a function that
// returns a value.
TParsed Parse(const QString& line)
{
    TRecordingDiagnostics diagnostics;
    std::vector<THolidayEntry> entries(1);
    ParseHolidayLines({line}, entries, diagnostics);
    for (const auto& s : diagnostics.Reported)
        EXPECT_EQ(s.Kind, TDiagnosticKind::Error);
    return {entries[0], diagnostics.Texts()};
}

TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

} // namespace

TEST(HolidayLineParser, FaultyLinesGiveTheirMessageAndStayInactive)
{
    // Some cases fix which fault wins. Eleven values give the "too many" message even when the
    // closing parenthesis is missing, and a value too long for a 64-bit integer is reported as
    // greater than 30, not as a fault of form. "1/2mon" shows that weekday names are
    // case-sensitive, and "1/1 " that a trailing blank is not ignored.
    const struct {
        const char* Line;
        const char* Lead;
        const char* Tail;
    } kCases[] = {
        {"syunbun", "", "に誤りがあります。"},
        {"Sunday", "", "に誤りがあります。"},
        {"1/2mon", "", "に誤りがあります。"},
        {"2/29", "開始日", "が無効です。"}, // no prefix: validated in 1601
        {"2020/2/30", "開始日", "が無効です。"},
        {"1/1-2/30", "終了日", "が無効です。"},
        {"5/1,(2,-1)", "出勤パターンの指定", "には終了日が必要です。"},
        {"1/1-1/31,(31)", "出勤パターンの値", "が30日より大きいか、又は0です。"},
        {"1/1-1/31,(0)", "出勤パターンの値", "が30日より大きいか、又は0です。"},
        {"1/1-1/31,(99999999999999999999)", "出勤パターンの値", "が30日より大きいか、又は0です。"},
        {"1/1-1/31,(1,2,3,4,5,6,7,8,9,10,11)", "出勤パターンの指定", "が多すぎます。1行あたり10個以内にして下さい。"},
        {"1/1-1/31,(1,2,3,4,5,6,7,8,9,10,", "出勤パターンの指定", "が多すぎます。1行あたり10個以内にして下さい。"},
        {"1/1-1/31,(2, -1)", "出勤パターンの指定", "に誤りがあります。"},
        {"1/1-1/31,(2,-1", "出勤パターンの指定", "に誤りがあります。"},
        {"13/1Mon", "月の指定", "に誤りがあります。"},
        {"1/5Mon", "第n曜日、第n週の記述", "は1-4で指定して下さい。"},
        {"1/0Week", "第n曜日、第n週の記述", "は1-4で指定して下さい。"},
        {"1600/1/1", "開始年", "が範囲を超えています。"},
        {"1600-*/1/1", "開始年", "が範囲を超えています。"},
        {"2020-2019/1/1", "終了年", "が範囲を超えているか、開始年より小さいです。"},
        {"2020-3000/1/1", "終了年", "が範囲を超えているか、開始年より小さいです。"},
        {"2019/5/6-2019/4/27", "終了日", "が開始日より小さいです。"},
        {"2999/12/31-3000/1/1", "終了年", "が範囲を超えています。"},
        {"2019/1/1-2019/2/30", "終了日", "が無効です。"},
        {"1/1 ", "", "に誤りがあります。"},
    };
    for (const auto& c : kCases) {
        const QString line = QString::fromUtf8(c.Line);
        SCOPED_TRACE(c.Line);
        const TParsed p = Parse(line);
        EXPECT_FALSE(p.Entry.IsActive);
        // Exactly one message: parsing of a line ends at its first fault. ASSERT guards the index
        // in the next line.
        ASSERT_EQ(p.Messages.size(), 1);
        EXPECT_EQ(p.Messages[0], Msg(c.Lead, line, c.Tail));
    }
}

TEST(HolidayLineParser, LineWrongMessageBeginsWithTheQuote)
{
    // The text is written out here instead of built with Msg, so that it also pins down
    // QuotedMessage itself: with an empty lead there is no blank before the opening quote.
    EXPECT_EQ(Parse(QStringLiteral("Sunday")).Messages.value(0), QStringLiteral("\"Sunday\" に誤りがあります。"));
}

TEST(HolidayLineParser, AcceptedFormsFillTheirFields)
{
    {
        const auto e = Parse(QStringLiteral("1/1")).Entry;
        EXPECT_TRUE(e.IsActive && e.Kind == TRuleKind::YearlyDay);
        // Without a year prefix a rule holds for the whole range of years, 1601 to 2999, and its
        // dates are placed in the first of them.
        EXPECT_EQ(e.SYear, 1601);
        EXPECT_EQ(e.EYear, 2999);
        EXPECT_EQ(e.SDate, D(1601, 1, 1));
    }
    {
        const auto e = Parse(QStringLiteral("1966-2002/9/15")).Entry;
        EXPECT_EQ(e.Kind, TRuleKind::YearlyDay);
        EXPECT_EQ(e.SYear, 1966);
        EXPECT_EQ(e.EYear, 2002);
        // The start date lies in the first year of the prefix, 1966, not in 1601.
        EXPECT_EQ(e.SDate, D(1966, 9, 15));
    }
    {
        const auto e = Parse(QStringLiteral("2007-*/5/4")).Entry;
        EXPECT_EQ(e.SYear, 2007);
        // "*" as the end year stands for the last year, 2999.
        EXPECT_EQ(e.EYear, 2999);
    }
    {
        const auto e = Parse(QStringLiteral("2019/5/1")).Entry;
        EXPECT_EQ(e.SYear, 2019);
        // A single year as prefix is both the first and the last year of the rule.
        EXPECT_EQ(e.EYear, 2019);
    }
    {
        // 29 February passes here because the prefix makes 2016, a leap year, the year it is
        // checked in; without a prefix it is refused.
        const auto e = Parse(QStringLiteral("2016/2/29")).Entry;
        EXPECT_TRUE(e.IsActive && e.Kind == TRuleKind::YearlyDay);
    }
    {
        const auto e = Parse(QStringLiteral("8/13-8/16")).Entry;
        EXPECT_TRUE(e.Kind == TRuleKind::YearlyRange && !e.CrossesYearEnd);
        EXPECT_EQ(e.EDate, D(1601, 8, 16));
    }
    {
        const auto e = Parse(QStringLiteral("12/29-1/3")).Entry;
        EXPECT_TRUE(e.Kind == TRuleKind::YearlyRange && e.CrossesYearEnd);
        // 3 January comes before 29 December, so the end moves to the year after the start, from
        // 1601 to 1602.
        EXPECT_EQ(e.EDate, D(1602, 1, 3));
    }
    {
        const auto e = Parse(QStringLiteral("2018-*/4/1-3/31,(2,-5)")).Entry;
        EXPECT_TRUE(e.IsActive && e.Kind == TRuleKind::YearlyPattern && e.CrossesYearEnd);
        EXPECT_EQ(e.Pattern[0], 2);
        EXPECT_EQ(e.Pattern[1], -5);
        // Places after the last written value hold 0. A written 0 is refused as a fault, so the
        // two cannot be confused.
        EXPECT_EQ(e.Pattern[2], 0);
    }
    {
        const auto e = Parse(QStringLiteral("1/2Mon")).Entry;
        EXPECT_TRUE(e.IsActive && e.Kind == TRuleKind::NthWeekday);
        EXPECT_EQ(e.NinMonth, 2);
        EXPECT_EQ(e.DayWeek, TWeekday::Monday);
        // A rule for the nth weekday keeps the first of its month as the start date; the number
        // and the weekday stand in NinMonth and DayWeek.
        EXPECT_EQ(e.SDate, D(1601, 1, 1));
    }
    {
        const auto e = Parse(QStringLiteral("8/2Week")).Entry;
        EXPECT_TRUE(e.Kind == TRuleKind::NthWeek && !e.CrossesYearEnd);
        EXPECT_EQ(e.SDate, D(1601, 8, 1));
        // The fourth week of December counts as crossing the year end, the third does not.
        EXPECT_TRUE(Parse(QStringLiteral("12/4Week")).Entry.CrossesYearEnd);
        EXPECT_FALSE(Parse(QStringLiteral("12/3Week")).Entry.CrossesYearEnd);
    }
    {
        const auto vernal = Parse(QStringLiteral("Syunbun")).Entry;
        EXPECT_TRUE(vernal.Kind == TRuleKind::VernalEquinox && vernal.IsActive);
        // A year prefix works before the equinox words as well, and sets the years as it does for
        // a date.
        const auto autumnal = Parse(QStringLiteral("1948-*/Syuubun")).Entry;
        EXPECT_TRUE(autumnal.Kind == TRuleKind::AutumnalEquinox);
        EXPECT_EQ(autumnal.SYear, 1948);
    }
    {
        const auto e = Parse(QStringLiteral("2019/4/27-2019/5/6")).Entry;
        // A year in front of both dates makes the range absolute, with each end in the year
        // written for it.
        EXPECT_TRUE(e.IsActive && e.Kind == TRuleKind::AbsoluteRange);
        EXPECT_EQ(e.SDate, D(2019, 4, 27));
        EXPECT_EQ(e.EDate, D(2019, 5, 6));
    }
    {
        const auto e = Parse(QStringLiteral("2019/4/1-2019/6/30,(1,-1)")).Entry;
        EXPECT_TRUE(e.IsActive && e.Kind == TRuleKind::AbsolutePattern);
    }
    {
        // A month/day range with a one-year prefix, not an absolute range.
        const auto e = Parse(QStringLiteral("2017/12/29-1/3")).Entry;
        EXPECT_TRUE(e.Kind == TRuleKind::YearlyRange && e.CrossesYearEnd);
        EXPECT_EQ(e.SDate, D(2017, 12, 29));
        EXPECT_EQ(e.EDate, D(2018, 1, 3));
    }
}

TEST(HolidayLineParser, RangeEndsDecideTheYearOfTheEnd)
{
    // An end before the start day normally goes into the next year: "3/2-3/1" ends on 1602/3/1,
    // while "3/1-3/1" is a single day in 1601. From 2015 the end 2/29 falls in 2016, where that
    // day exists.
    const struct {
        const char* Line;
        bool OverYear;
        TDate End;
    } kCases[] = {
        {"3/1-2/28", true, D(1602, 2, 28)},
        {"3/1-3/1", false, D(1601, 3, 1)},
        {"3/2-3/1", true, D(1602, 3, 1)},
        // A leap start year with an end of 29 February before the start day stays in that year.
        {"2016/3/1-2/29", false, D(2016, 2, 29)},
        {"2015/3/1-2/29", true, D(2016, 2, 29)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Line);
        const TParsed p = Parse(QString::fromUtf8(c.Line));
        EXPECT_TRUE(p.Messages.isEmpty());
        EXPECT_TRUE(p.Entry.IsActive);
        EXPECT_EQ(p.Entry.CrossesYearEnd, c.OverYear);
        EXPECT_EQ(p.Entry.EDate, c.End);
    }
}

TEST(HolidayLineParser, PatternLimits)
{
    // Ten values and a size of 30 are the limits that still pass; the table of faulty lines holds
    // 11 values and 31, which do not. Looking at Pattern[9] makes sure the tenth value is stored
    // and not just accepted.
    const TParsed ten = Parse(QStringLiteral("1/1-1/31,(1,2,3,4,5,6,7,8,9,-30)"));
    EXPECT_TRUE(ten.Messages.isEmpty());
    EXPECT_TRUE(ten.Entry.IsActive);
    EXPECT_EQ(ten.Entry.Pattern[9], -30);
    EXPECT_TRUE(Parse(QStringLiteral("1/1-1/31,(-30)")).Entry.IsActive);
}

TEST(HolidayLineParser, FaultsAreReportedInLineOrderAndParsingGoesOn)
{
    TRecordingDiagnostics diagnostics;
    // Six entries for five lines, so that the last one has no line of its own.
    std::vector<THolidayEntry> entries(6);
    // Entries beyond the lines, left active by an earlier load, are cleared.
    entries[5].IsActive = true;
    entries[5].CrossesYearEnd = true;
    ParseHolidayLines({QStringLiteral("1/1"), QStringLiteral("13/1Mon"), QStringLiteral("5/5"),
                       QStringLiteral("bad"), QStringLiteral("Syunbun")},
                      entries, diagnostics);
    EXPECT_EQ(diagnostics.Texts(), (QStringList{Msg("月の指定", QStringLiteral("13/1Mon"), "に誤りがあります。"),
                                          Msg("", QStringLiteral("bad"), "に誤りがあります。")}));
    EXPECT_TRUE(entries[0].IsActive);
    EXPECT_FALSE(entries[1].IsActive);
    EXPECT_TRUE(entries[2].IsActive);
    EXPECT_FALSE(entries[3].IsActive);
    // The line after "bad" is still parsed, into the entry with its own index, so a faulty line
    // uses up its entry and the later ones do not move up.
    EXPECT_TRUE(entries[4].IsActive);
    EXPECT_FALSE(entries[5].IsActive || entries[5].CrossesYearEnd);
}

TEST(HolidayLineParser, EmptyListClearsEveryEntryWithoutMessage)
{
    TRecordingDiagnostics diagnostics;
    std::vector<THolidayEntry> entries(2);
    entries[0].IsActive = entries[0].CrossesYearEnd = true;
    // Kind gets a leftover value too, but only the two flags are checked below; what Kind holds in
    // a cleared entry is left open.
    entries[0].Kind = TRuleKind::AbsolutePattern;
    ParseHolidayLines({}, entries, diagnostics);
    EXPECT_TRUE(diagnostics.Reported.isEmpty());
    EXPECT_FALSE(entries[0].IsActive || entries[0].CrossesYearEnd);
}

// Runs of equal lines: each good line gives the entry of the first, each
// faulty line its own message, whatever came before.
TEST(HolidayLineParser, RunsOfEqualLinesGiveEqualEntriesAndAMessageEach)
{
    TRecordingDiagnostics diagnostics;
    // The fifth line repeats the first two after a run of faulty ones, so it must give their full
    // entry again, with nothing left over from the faults between.
    const QStringList lines{QStringLiteral("2018-*/4/1-3/31,(2,-5)"), QStringLiteral("2018-*/4/1-3/31,(2,-5)"),
                            QStringLiteral("2020/2/30"),             QStringLiteral("2020/2/30"),
                            QStringLiteral("2018-*/4/1-3/31,(2,-5)"), QStringLiteral("1/2Mon"),
                            QStringLiteral("1/2Mon")};
    std::vector<THolidayEntry> entries(lines.size());
    ParseHolidayLines(lines, entries, diagnostics);
    const QString fault = Msg("開始日", QStringLiteral("2020/2/30"), "が無効です。");
    // Two equal faulty lines give two messages; a repeated fault is not merged into one.
    EXPECT_EQ(diagnostics.Texts(), (QStringList{fault, fault}));
    for (const std::size_t i : {0u, 1u, 4u}) {
        SCOPED_TRACE(i);
        const THolidayEntry& e = entries[i];
        EXPECT_TRUE(e.IsActive && e.Kind == TRuleKind::YearlyPattern && e.CrossesYearEnd);
        EXPECT_EQ(e.SDate, D(2018, 4, 1));
        // 3/31 comes before 4/1, so the end falls in 2019, one year after the start.
        EXPECT_EQ(e.EDate, D(2019, 3, 31));
        EXPECT_EQ(e.Pattern[0], 2);
        EXPECT_EQ(e.Pattern[1], -5);
    }
    EXPECT_FALSE(entries[2].IsActive || entries[3].IsActive);
    // The line changes from a pattern to a weekday rule at entry 5, so entry 6, which repeats it,
    // must show the weekday rule and not the pattern of entry 4.
    EXPECT_TRUE(entries[5].IsActive && entries[6].Kind == TRuleKind::NthWeekday && entries[6].NinMonth == 2);
}
