/*
 * Checks how lines such as "2Sat,2000/1/1-*" become entries in the calendar model, and which
 * messages faulty or conflicting lines give. Each weekday has a head index into one shared array,
 * and the entries of that weekday are chained through Next until -1. The order of a chain matters:
 * longer periods come first, and equal ones keep the order in which they were linked. Most tests
 * parse text through the fixture, which resets model and messages each time; one links entries
 * directly to reach a very long chain.
 */
#include "DefinitionLoader.h"
#include "QuotedMessage.h"
#include "RecordingDiagnostics.h"
#include "RestDayQueries.h"
#include "WeeklyRestParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString kE1Tail = QStringLiteral("に誤りがあります。\r\nSun, Mon, Tue, Wed, Thu, Fri, Sat、又は2Satなどで始めて下さい。"
                                       "また第n曜日として指定できるのは1-4です。");

// For a line whose start is not an exact weekday name, with or without a number from 1 to 4 before
// it.
QString E1(const QString& line)
{
    return QuotedMessage(QStringLiteral("休む曜日の記述"), line, kE1Tail);
}
// For a line that starts well but goes on in a shape that is not a list of periods.
QString E2(const QString& line)
{
    return QuotedMessage(QStringLiteral("休む曜日の記述"), line, QStringLiteral("に誤りがあります。"));
}
QString E3(const QString& line)
{
    return QuotedMessage(QStringLiteral("休む曜日の開始日"), line, QStringLiteral("が無効か、範囲を超えています。"));
}
// Covers an end before its start as well as one that is no date or out of range.
QString E4(const QString& line)
{
    return QuotedMessage(QStringLiteral("休む曜日の終了日"), line,
                         QStringLiteral("が無効か、範囲を超えているか、開始日より小さいです。"));
}
// For a line with a number or period that comes after the bare weekday; the line is ignored.
QString W1(const QString& line)
{
    return QuotedMessage(QStringLiteral("第n曜日指定、期間指定がある曜日"), line,
                         QStringLiteral("が現れましたが既にこの曜日は指定なしで定義されています。指定を無視します。"));
}
// For a bare weekday that comes after lines with a number or period; those earlier entries are
// dropped.
QString W2(const QString& line)
{
    return QuotedMessage(QStringLiteral("第n曜日指定、期間指定がない曜日"), line,
                         QStringLiteral("が現れました。既にあったこの曜日の指定を無視します。"));
}

class WeeklyRestParserTest : public testing::Test {
protected:
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TCalendarModel& Model() { return *m_model; }
    TRecordingDiagnostics m_diagnostics;

    // May be called several times in one test, since entries and messages of the previous call are
    // cleared first. The list is taken by value, so the caller's own order is not affected by the
    // parser.
    void Parse(QStringList lines)
    {
        Model().ResetForLoad();
        m_diagnostics.Reported.clear();
        ParseWeeklyRestLines(lines, Model(), m_diagnostics, DefinitionCollator());
    }
    // Weekdays run from 1 for Sunday to 7 for Saturday. The result is -1 for no rule, 0 for a bare
    // name that rests every week, or else the index of the first entry in the chain.
    int Head(int weekday) const { return m_model->WeekdayHeads[static_cast<std::size_t>(weekday)]; }
    const TDayofWeekEntry& Entry(int i) const { return m_model->WeeklyEntries[static_cast<std::size_t>(i)]; }
    static TDate D(int y, int m, int d) { return SerialFromYmd(y, m, d); }
};

} // namespace

TEST_F(WeeklyRestParserTest, FaultyLinesGiveTheirMessages)
{
    // The weekday is case-sensitive and no blank may follow the comma. In the last case the period
    // before ";" is already linked when the fault is found, so it stays.
    const struct {
        const char* Line;
        QString (*Message)(const QString&);
        int EntriesKept;
    } kCases[] = {
        {"sun", E1, 0},
        {"5Sat", E1, 0},
        {"Sunday,2000/1/1-*", E2, 0},
        {"Sat, 2000/1/1-*", E2, 0},
        {"Sat,2000/2/30-*", E3, 0},
        {"Sat,1600/12/31-*", E3, 0},
        {"Sat,2000/1/1-1999/12/31", E4, 0},
        {"Sat,2000/1/1-3000/1/1", E4, 0},
        {"Sat,2000/1/1-2000/12/31;2005/1/1-*", E2, 1},
    };
    for (const auto& c : kCases) {
        const QString line = QString::fromUtf8(c.Line);
        SCOPED_TRACE(c.Line);
        Parse({line});
        EXPECT_EQ(m_diagnostics.Texts(), QStringList{c.Message(line)});
        for (const auto& s : m_diagnostics.Reported)
            EXPECT_EQ(s.Kind, TDiagnosticKind::Error);
        // The count starts at 1 because index 0 is reserved for the bare weekday.
        EXPECT_EQ(Model().WeeklyEntryCount, 1 + c.EntriesKept);
    }
}

TEST_F(WeeklyRestParserTest, ValidLinesMakeEntries)
{
    Parse({});
    for (int w = 1; w <= 7; ++w)
        EXPECT_EQ(Head(w), -1);

    // Repeating a bare name is harmless and gives no warning, unlike mixing it with a numbered
    // line.
    Parse({QStringLiteral("Sun"), QStringLiteral("Sun")});
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
    EXPECT_EQ(Head(1), 0);

    // Without a period the entry spans the whole range of the calendar.
    Parse({QStringLiteral("2Sat")});
    ASSERT_EQ(Head(7), 1);
    EXPECT_EQ(Entry(1).SDate, FirstDate);
    EXPECT_EQ(Entry(1).EDate, LastDate);
    EXPECT_EQ(Entry(1).NinMonth, 2);
    EXPECT_EQ(Entry(1).Next, -1);

    // "*" as the end means LastDate, and NinMonth 0 means every week of the month.
    Parse({QStringLiteral("Sat,2000/1/1-*")});
    EXPECT_EQ(Entry(1).SDate, D(2000, 1, 1));
    EXPECT_EQ(Entry(1).EDate, LastDate);
    EXPECT_EQ(Entry(1).NinMonth, 0);

    // A period of one day is valid; only an end before the start is an error.
    Parse({QStringLiteral("Sat,2000/1/1-2000/1/1")});
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
    EXPECT_EQ(Entry(1).EDate, D(2000, 1, 1));

    // One line makes an entry for each period: 2000 goes to index 1 and 2005-* to index 2.
    Parse({QStringLiteral("4Sat,2000/1/1-2000/12/31,2005/1/1-*")});
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
    EXPECT_EQ(Model().WeeklyEntryCount, 3);
    // The longer period comes first in the chain.
    EXPECT_EQ(Head(7), 2);
    EXPECT_EQ(Entry(2).Next, 1);
    EXPECT_EQ(Entry(1).NinMonth, 4);
}

TEST_F(WeeklyRestParserTest, BareNameWinsWithWarningsInSortedOrder)
{
    // Sorted: "2Sat" before "Sat" before "Sat,2000/1/1-*".
    Parse({QStringLiteral("Sat,2000/1/1-*"), QStringLiteral("Sat"), QStringLiteral("2Sat")});
    // "2Sat" is linked first, then "Sat" drops it and sets the head to 0, and the dated line finds
    // that head and is ignored.
    EXPECT_EQ(m_diagnostics.Texts(), (QStringList{W2(QStringLiteral("Sat")), W1(QStringLiteral("Sat,2000/1/1-*"))}));
    EXPECT_EQ(m_diagnostics.Reported[0].Kind, TDiagnosticKind::Warning);
    EXPECT_EQ(m_diagnostics.Reported[1].Kind, TDiagnosticKind::Warning);
    EXPECT_EQ(Head(7), 0);
    // The dropped entry's slot is reused: only "2Sat" advanced the count.
    EXPECT_EQ(Model().WeeklyEntryCount, 2);
}

TEST_F(WeeklyRestParserTest, ChainKeepsNonIncreasingLengthsAndEqualLengthsGoBehind)
{
    // The lengths, as end minus start, are 9, 364, 9 and 4 days. The year 2001 therefore moves to
    // the front, and 2002 goes behind 2000, which is equally long.
    Parse({QStringLiteral("Mon,2000/1/1-2000/1/10"), QStringLiteral("Mon,2001/1/1-2001/12/31"),
           QStringLiteral("Mon,2002/1/1-2002/1/10"), QStringLiteral("Mon,2003/1/1-2003/1/5")});
    std::vector<TDate> starts;
    for (int i = Head(2); i != -1; i = Entry(i).Next)
        starts.push_back(Entry(i).SDate);
    EXPECT_EQ(starts, (std::vector<TDate>{D(2001, 1, 1), D(2000, 1, 1), D(2002, 1, 1), D(2003, 1, 1)}));
}

TEST_F(WeeklyRestParserTest, ArrayGrowsByTenWhenFull)
{
    QStringList lines;
    for (int i = 0; i < 25; ++i)
        lines.append(QStringLiteral("Tue,%1/1/1-%1/12/31").arg(2000 + i));
    Parse(lines);
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
    EXPECT_EQ(Model().WeeklyEntryCount, 26);
    // 25 entries and the reserved index 0 make 26, which needs a third block of ten.
    EXPECT_EQ(Model().WeeklyEntries.size(), 30u);
    int count = 0;
    for (int i = Head(3); i != -1; i = Entry(i).Next)
        ++count;
    EXPECT_EQ(count, 25);
    // Both dates are Tuesdays; the first is the last day of the last period, the second lies after
    // all of them.
    EXPECT_TRUE(IsWeeklyRestDay(Model(), D(2024, 12, 31)));
    EXPECT_FALSE(IsWeeklyRestDay(Model(), D(2025, 1, 7)));
}

// Chains longer than a 16-bit index can hold must stay intact.
TEST_F(WeeklyRestParserTest, MoreThan32767EntriesKeepTheirChain)
{
    Model().ResetForLoad();
    const int count = 33000;
    // The entry is written at WeeklyEntryCount before linking, and LinkWeeklyEntry advances the
    // count. The loop never enlarges the array itself, so it relies on a free slot being there
    // each time.
    for (int i = 0; i < count; ++i) {
        // Each period is longer than the last, so it goes to the head of the chain.
        Model().WeeklyEntries[static_cast<std::size_t>(Model().WeeklyEntryCount)] =
            TDayofWeekEntry{FirstDate, FirstDate + i, 0, -1};
        LinkWeeklyEntry(Model(), 4, QStringLiteral("Wed"), m_diagnostics);
    }
    // Entries start at index 1, so the last one, now at the head, sits at 33000.
    EXPECT_EQ(Head(4), count);
    int walked = 0;
    int lastLength = LastDate - FirstDate; // days, longer than any period
    // The bound on walked ends the loop even if a damaged chain runs in a circle.
    for (int i = Head(4); i != -1 && walked <= count; i = Entry(i).Next) {
        EXPECT_LE(Entry(i).EDate - Entry(i).SDate, lastLength);
        lastLength = Entry(i).EDate - Entry(i).SDate;
        ++walked;
    }
    EXPECT_EQ(walked, count);
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
}

// Many periods of repeated lengths in one line: the chain holds them longest
// first and, among equal lengths, in the order of the line, as linking one by
// one behind every entry at least as long gives.
TEST_F(WeeklyRestParserTest, ChainOfManyPeriodsIsOrderedByLengthThenByLine)
{
    QString line = QStringLiteral("Sat");
    std::vector<std::pair<int, TDate>> expected; // (length, start) in line order
    TDate start = D(1700, 1, 1);
    for (int i = 0; i < 3000; ++i) {
        // 7919 leaves 7 when divided by 23, so the lengths run 0, 7, 14, 21, 5 and so on, and all
        // 23 values occur in every 23 steps.
        const int length = (i * 7919) % 23; // lengths 0..22, each many times, in no order
        const TYmd a = YmdFromSerial(start);
        const TYmd b = YmdFromSerial(start + length);
        line += QStringLiteral(",%1/%2/%3-%4/%5/%6").arg(a.Year).arg(a.Month).arg(a.Day).arg(b.Year).arg(b.Month).arg(b.Day);
        expected.emplace_back(length, start);
        // The next period starts the day after this one ends, so all starts differ and each entry
        // can be told apart. At about 12 days each, the 3000 periods stay within roughly a
        // century.
        start += length + 1;
    }
    Parse({line});
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
    // The sort must be stable, as equal lengths have to keep the order of the line.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<std::pair<int, TDate>> chain;
    for (int i = Head(7); i != -1; i = Entry(i).Next)
        chain.emplace_back(Entry(i).EDate - Entry(i).SDate, Entry(i).SDate);
    EXPECT_EQ(chain, expected);
}

// A period the regular expression would not accept ends the line with E2;
// the periods before it stay.
TEST_F(WeeklyRestParserTest, PeriodShapesMatchTheExpressionExactly)
{
    // The year takes exactly four digits, month and day one or two. Where text is left over behind
    // a complete period, as in "1/31x" or "-**", that period is kept and the error is still given,
    // so Entries is 1 together with IsE2.
    const struct {
        const char* Line;
        int Entries;
        bool IsE2;
    } kCases[] = {
        {"Sat,2000/1/1-2000/1/31", 1, false},
        {"Sat,2000/01/01-2000/12/31", 1, false},
        {"Sat,2000/1/1-*", 1, false},
        {"Sat,2000/1/1-*,2001/1/1-2001/1/1", 2, false},
        {"Sat,2000/1/1-2000/1/312", 1, true},   // the end takes two digits, "2" is left over
        {"Sat,2000/1/1-2000/1/31x", 1, true},
        {"Sat,2000/1/1-**", 1, true},
        {"Sat,200/1/1-*", 0, true},
        {"Sat,2000/123/1-*", 0, true},
        {"Sat,2000/1/-*", 0, true},
        {"Sat,2000/1/1*", 0, true},
        {"Sat,2000/1/1-", 0, true},
        {"Sat,2000/1/1-2000/1", 0, true},
        {"Sat,\uFF12000/1/1-*", 0, true}, // a full-width digit is no \d
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Line);
        const QString line = QString::fromUtf8(c.Line);
        Parse({line});
        EXPECT_EQ(Model().WeeklyEntryCount - 1, c.Entries);
        EXPECT_EQ(m_diagnostics.Texts(), c.IsE2 ? QStringList{E2(line)} : QStringList{});
    }
}
