/*
 * Feeds lines made of a year, white space and comma-separated two-digit days to ReadEquinoxFile,
 * then compares the year table and the recorded messages with what is expected. The first day
 * belongs to the written year and each further day to the next year. The tests fill the table with
 * a known day beforehand, so that a year the reader must leave alone still shows that day. The
 * last two tests use lines far longer than the table and watch where the storing stops and what it
 * costs.
 */
#include "EquinoxFileReader.h"
#include "QuotedMessage.h"
#include "RecordingDiagnostics.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

QString Q1(const QString& line)
{
    return QuotedMessage(QStringLiteral("春分の日、又は秋分の日の指定"), line, QStringLiteral("に誤りがあります。"));
}
QString Q2(const QString& line)
{
    return QuotedMessage(QStringLiteral("春分の日、又は秋分の日の年"), line, QStringLiteral("が範囲を超えています。"));
}
QString Q3(const QString& line)
{
    return QuotedMessage(QStringLiteral("春分の日、又は秋分の日の日付"), line, QStringLiteral("に誤りがあります。"));
}

} // namespace

// A fault of form (Q1) is found before anything is stored, so "2016 20,,21" leaves even 2016 at
// 21. Q2 and Q3 come up while days are being stored, and the days before the fault stay: "2998
// 20,20,20" fills 2998 and 2999 and stops at 3000.
TEST(EquinoxFileReader, LinesStoreTheirYearsAndFaultsStopTheLine)
{
    const struct {
        const char* Line;
        QString (*Message)(const QString&); // nullptr: no message
        std::vector<std::pair<int, int>> Stored; // year, day; other years keep 21
    } kCases[] = {
        {"2016 20,20,21,21", nullptr, {{2016, 20}, {2017, 20}, {2018, 21}, {2019, 21}}},
        {"2016 20", nullptr, {{2016, 20}}},
        {"2016  20", nullptr, {{2016, 20}}},
        {"2016\t09", nullptr, {{2016, 9}}},
        {"2016 20, 21", Q1, {}},
        {"2016 20,21,", Q1, {}},
        {"2016 5", Q1, {}},
        {"16 20", Q1, {}},
        {"2016\u300020", Q1, {}}, // a full-width blank is no white space here
        {"2016 \uFF12\uFF10", Q1, {}}, // nor are full-width digits digits
        {"\uFF12\uFF10\uFF11\uFF16 20", Q1, {}},
        {"2016 020", Q1, {}},
        {"2016 20 ", Q1, {}},
        {"2016 20,,21", Q1, {}},
        {"20160 20", Q1, {}},
        {"1600 20,20", Q2, {}},
        {"2998 20,20,20", Q2, {{2998, 20}, {2999, 20}}},
        {"2016 20,31,21", Q3, {{2016, 20}}},
        {"2016 00", Q3, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Line);
        const QString line = QString::fromUtf8(c.Line);
        TYearArray<std::uint8_t> days;
        days.Fill(21);
        TRecordingDiagnostics diagnostics;
        ReadEquinoxFile({line}, days, diagnostics);
        EXPECT_EQ(diagnostics.Texts(), c.Message ? QStringList{c.Message(line)} : QStringList{});
        TYearArray<std::uint8_t> expected;
        expected.Fill(21);
        for (const auto& [year, day] : c.Stored)
            expected[year] = static_cast<std::uint8_t>(day);
        // Compares the whole table, not just the stored years, so a write to a wrong year is
        // caught too. ASSERT ends the test at the first differing year instead of reporting up to
        // 1,399 of them.
        for (int y = FirstYear; y <= LastYear; ++y)
            ASSERT_EQ(days[y], expected[y]) << y;
    }
}

TEST(EquinoxFileReader, LaterLineWinsAndEmptyListKeepsDefaults)
{
    TYearArray<std::uint8_t> days;
    days.Fill(23);
    TRecordingDiagnostics diagnostics;
    ReadEquinoxFile({}, days, diagnostics);
    EXPECT_EQ(days[2020], 23);
    // The first line sets 2020 to 22 and 2021 to 23, the second overwrites 2021 with 24, and the
    // third overwrites 2020 alone, so 2021 keeps its 24.
    ReadEquinoxFile({QStringLiteral("2020 22,23"), QStringLiteral("2021 24"), QStringLiteral("2020 21")}, days, diagnostics);
    EXPECT_TRUE(diagnostics.Reported.isEmpty());
    EXPECT_EQ(days[2020], 21);
    EXPECT_EQ(days[2021], 24);
}

TEST(EquinoxFileReader, ALineOfTwentyFourThousandDaysStoresEveryYearAndThenStops)
{
    // 1601 with 24,000 days: 1601 to 2999 are stored, then Q2. A regular
    // expression with a repeated group used to run out of stack here (Q1).
    QString line = QStringLiteral("1601 ");
    // The days run from 10 to 29 and begin again, so each has the two digits the form asks for,
    // and a day stored one year off would differ from its neighbour.
    for (int i = 0; i < 24000; ++i)
        line += i ? QStringLiteral(",%1").arg(10 + i % 20) : QStringLiteral("10");
    TYearArray<std::uint8_t> days;
    days.Fill(21);
    TRecordingDiagnostics diagnostics;
    ReadEquinoxFile({line}, days, diagnostics);
    EXPECT_EQ(diagnostics.Texts(), QStringList{Q2(line)});
    // Day number i of the line belongs to 1601 + i: 2999 has i = 1398, and 1398 % 20 = 18 gives
    // 28.
    for (int y = FirstYear; y <= LastYear; ++y)
        ASSERT_EQ(days[y], 10 + (y - FirstYear) % 20) << y;
}

TEST(EquinoxFileReader, ALineOfTenMillionDaysCostsNoMemoryBesideItsText)
{
    // We used to split such a line into a list of ten million pieces (160 MB
    // beside the 60 MB of its text) before reading the first 1,399 of them.
    const QString line = QStringLiteral("1601 ") + QStringLiteral("20,").repeated(10'000'000) + QStringLiteral("21");
    TYearArray<std::uint8_t> days;
    days.Fill(0);
    TRecordingDiagnostics diagnostics;
    // ru_maxrss is the peak of the process and never falls. The line already exists at this first
    // reading, so its text is in both figures and the difference shows only what the reader adds.
    struct rusage before {};
    ::getrusage(RUSAGE_SELF, &before);
    ReadEquinoxFile({line}, days, diagnostics);
    struct rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 20 * 1024); // kilobytes
    // Q2(line) is built after the second reading, so the memory for the expected text does not
    // count against the reader.
    EXPECT_EQ(diagnostics.Texts(), QStringList{Q2(line)});
    EXPECT_EQ(days[FirstYear], 20);
    EXPECT_EQ(days[LastYear], 20);
}
