// Names and kinds of the rest days, with the standard rule files (names from
// the Cabinet Office list of national holidays) and small rule sets of our own.

#include "DefinitionLoader.h"
#include "NamedRestDays.h"
#include "RecordingDiagnostics.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class NamedRestDaysTest : public testing::Test {
protected:
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TDefinitionLines m_lines;
    QTemporaryDir m_dir;

    void LoadStandard(bool ignoreNational = false)
    {
        m_model->IgnoreNational = ignoreNational;
        TRecordingDiagnostics diagnostics;
        LoadDefinitionFiles(*m_model, m_lines, DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)), diagnostics,
                            DefinitionCollator());
        ASSERT_TRUE(diagnostics.Reported.isEmpty());
    }

    void Load(const QByteArray& holiday, const QByteArray& special)
    {
        const TDefinitionPaths paths = DefinitionPathsIn(m_dir.path());
        Write(paths[DefinitionFile::Holiday], holiday);
        Write(paths[DefinitionFile::Specialday], special);
        Write(paths[DefinitionFile::Syunbun], "");
        Write(paths[DefinitionFile::Syuubun], "");
        TRecordingDiagnostics diagnostics;
        LoadDefinitionFiles(*m_model, m_lines, paths, diagnostics, DefinitionCollator());
        ASSERT_TRUE(diagnostics.Reported.isEmpty()) << diagnostics.Texts().join(u'\n').toStdString();
    }

    static std::optional<TNamedRestDay> Find(const std::vector<TNamedRestDay>& days, int y, int m, int d)
    {
        for (const TNamedRestDay& day : days)
            if (day.Date == SerialFromYmd(y, m, d))
                return day;
        return std::nullopt;
    }
};

} // namespace

TEST_F(NamedRestDaysTest, StandardFilesNameTheNationalCalendar)
{
    LoadStandard();
    const std::vector<TNamedRestDay> days = NamedRestDays(*m_model, m_lines, 1987, 2026, {});
    const struct {
        int Y, M, D;
        TRestDayKind Kind;
        const char* Name;
    } kCases[] = {
        {1987, 5, 4, TRestDayKind::Substitute, "振替休日"}, // 5/3 on a Sunday, before the 4 May rule
        {1988, 4, 29, TRestDayKind::National, "天皇誕生日"},
        {1988, 5, 4, TRestDayKind::InBetween, "国民の休日"},
        {1989, 4, 29, TRestDayKind::National, "みどりの日"},
        {2007, 4, 29, TRestDayKind::National, "昭和の日"},
        {2015, 9, 22, TRestDayKind::InBetween, "国民の休日"},
        {2019, 4, 30, TRestDayKind::Rest, "国民の休日"}, // a one-day range of Holiday.TXT, no national flag
        {2019, 5, 1, TRestDayKind::National, "天皇の即位の日"},
        {2019, 5, 6, TRestDayKind::Substitute, "振替休日"},
        {2020, 7, 24, TRestDayKind::National, "スポーツの日"},
        {2023, 1, 2, TRestDayKind::Substitute, "振替休日"}, // also a year-end day: the national rule names it
        {2026, 1, 1, TRestDayKind::National, "元日"},
        {2026, 1, 2, TRestDayKind::Rest, "年末年始"},
        {2026, 1, 12, TRestDayKind::National, "成人の日"},
        {2026, 3, 20, TRestDayKind::National, "春分の日"},
        {2026, 9, 22, TRestDayKind::InBetween, "国民の休日"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.Y << '/' << c.M << '/' << c.D);
        const auto day = Find(days, c.Y, c.M, c.D);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->Kind, c.Kind);
        EXPECT_EQ(day->Name, QString::fromUtf8(c.Name));
    }
    // Weekly rest days are left out, and days come in date order, once each.
    EXPECT_FALSE(Find(days, 2026, 1, 4)); // a Sunday
    for (std::size_t i = 1; i < days.size(); ++i)
        EXPECT_LT(days[i - 1].Date, days[i].Date);
}

TEST_F(NamedRestDaysTest, WithoutNationalHolidaysOnlyTheWorkplaceNamesRemain)
{
    LoadStandard(true);
    const std::vector<TNamedRestDay> days = NamedRestDays(*m_model, m_lines, 2026, 2026, {});
    ASSERT_EQ(days.size(), 6u); // 1/1-1/3 and 12/29-12/31
    for (const TNamedRestDay& day : days) {
        EXPECT_EQ(day.Kind, TRestDayKind::Rest);
        EXPECT_EQ(day.Name, QStringLiteral("年末年始"));
    }
}

TEST_F(NamedRestDaysTest, WeeklyAndWorkingDaysOnRequest)
{
    Load("5/3 # 憲法記念日\n", "[Holiday of Week]\nSun\n[Special Holiday]\n"
                            "2026/5/9-2026/5/11,(1,-1) # 交代勤務\n[Working Holiday]\n2026/5/17 # 出勤\n");
    const std::vector<TNamedRestDay> plain = NamedRestDays(*m_model, m_lines, 2026, 2026, {});
    const std::vector<TNamedRestDay> expectedPlain = {
        {SerialFromYmd(2026, 5, 3), TRestDayKind::National, QStringLiteral("憲法記念日")},
        {SerialFromYmd(2026, 5, 4), TRestDayKind::Substitute, QStringLiteral("振替休日")},
        {SerialFromYmd(2026, 5, 9), TRestDayKind::Rest, QStringLiteral("交代勤務")},
        {SerialFromYmd(2026, 5, 11), TRestDayKind::Rest, QStringLiteral("交代勤務")},
    };
    EXPECT_EQ(plain, expectedPlain);

    TNamedRestDayOptions all;
    all.IncludeWeekly = true;
    all.IncludeWorking = true;
    const std::vector<TNamedRestDay> days = NamedRestDays(*m_model, m_lines, 2026, 2026, all);
    EXPECT_EQ(Find(days, 2026, 5, 10)->Kind, TRestDayKind::Working); // the pattern's working day, a Sunday
    EXPECT_EQ(Find(days, 2026, 5, 17)->Name, QStringLiteral("出勤日"));
    EXPECT_EQ(*Find(days, 2026, 5, 24),
              (TNamedRestDay{SerialFromYmd(2026, 5, 24), TRestDayKind::Weekly, QStringLiteral("休日")}));
    EXPECT_EQ(Find(days, 2026, 5, 3)->Kind, TRestDayKind::National); // a Sunday too: the holiday names it
    // 52 Sundays but 5/3, 5/10 and 5/17; the four days above; two working days.
    EXPECT_EQ(days.size(), 52u - 3u + 4u + 2u);
}

TEST_F(NamedRestDaysTest, NamesReachOverTheYearEndAndTheEdgesOfTheRange)
{
    Load("12/4Week # 年末週\n", "[Special Holiday]\n2999/12/30-2999/12/31 # 最後\n");
    // The fourth week of December 2025 runs 12/28 to 1/3; its Sunday gives 1/4 as substitute day.
    const std::vector<TNamedRestDay> y2026 = NamedRestDays(*m_model, m_lines, 2026, 2026, {});
    ASSERT_TRUE(Find(y2026, 2026, 1, 3));
    EXPECT_EQ(Find(y2026, 2026, 1, 3)->Name, QStringLiteral("年末週"));
    EXPECT_EQ(Find(y2026, 2026, 1, 4)->Kind, TRestDayKind::Substitute);
    EXPECT_FALSE(Find(y2026, 2026, 1, 5));
    const std::vector<TNamedRestDay> last = NamedRestDays(*m_model, m_lines, 2999, 2999, {});
    EXPECT_EQ(Find(last, 2999, 12, 31)->Name, QStringLiteral("最後"));
    const std::vector<TNamedRestDay> first = NamedRestDays(*m_model, m_lines, 1601, 1601, {});
    EXPECT_EQ(Find(first, 1601, 12, 23)->Name, QStringLiteral("年末週"));
}

TEST_F(NamedRestDaysTest, ANameTakesItsPlaceFromItsFirstLineEvenOutsideTheYearsAsked)
{
    // "古い" comes first in the file with a line of 1700 only; its later line
    // lays 5/5 as "後の" does, so "古い" names that day. A name whose lines
    // lie in no year asked for names nothing.
    Load("1700/5/5 # 古い\n5/5 # 後の\n2026-2026/5/5 # 古い\n1800/5/6 # 遠い\n5/6 # 六日\n", "");
    const std::vector<TNamedRestDay> days = NamedRestDays(*m_model, m_lines, 2026, 2026, {});
    ASSERT_TRUE(Find(days, 2026, 5, 5) && Find(days, 2026, 5, 6));
    EXPECT_EQ(Find(days, 2026, 5, 5)->Name, QStringLiteral("古い"));
    EXPECT_EQ(Find(days, 2026, 5, 6)->Name, QStringLiteral("六日"));
}

TEST_F(NamedRestDaysTest, ManyNamedLinesCostTimeInProportionToTheirNumber)
{
    // 20,000 named lines of distinct names, each date of the year named by
    // many of them: the first line of a date names it. We used to compare
    // every name with every name before it and rebuild the whole day table
    // once per name, minutes for this file; now a fraction of a second.
    QByteArray holiday;
    for (int i = 0; i < 20000; ++i) {
        const TYmd md = YmdFromSerial(SerialFromYmd(2001, 1, 1) + i % 365);
        holiday += QStringLiteral("%1/%2 # 名前%3\n").arg(md.Month).arg(md.Day).arg(i).toUtf8();
    }
    // Lines of other years than those asked for lay nothing there and name nothing.
    holiday += "1700/1/1-1700/12/31 # 遠い年\n";
    Load(holiday, "");
    const std::clock_t start = std::clock();
    const std::vector<TNamedRestDay> days = NamedRestDays(*m_model, m_lines, 2026, 2027, {});
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, 20.0); // processor time, of a build with sanitizers
    ASSERT_EQ(days.size(), 730u);
    EXPECT_EQ(Find(days, 2026, 1, 1)->Name, QStringLiteral("名前0"));
    EXPECT_EQ(Find(days, 2026, 2, 11)->Name, QStringLiteral("名前41"));
    EXPECT_EQ(Find(days, 2027, 12, 31)->Name, QStringLiteral("名前364"));
    EXPECT_EQ(Find(days, 2027, 12, 31)->Kind, TRestDayKind::National);
}

TEST_F(NamedRestDaysTest, NamesSharingALineTextAndLinesReachingOverTheYearEnd)
{
    // The same text under several names is laid once, for the name whose
    // first line comes first: "甲" (line 1) over "乙" for 1/6, "乙" (line 2)
    // over "丙" for 1/5. Ranges over the year end, absolute ones and weeks
    // name the days they lay in the years asked for, the tail of an
    // occurrence that began the year before included.
    Load("1/6 # 甲\n1/5 # 乙\n1/6 # 乙\n1/5 # 丙\n"
         "2024-2025/12/30-1/2 # 年越し\n2025/12/31-2026/1/3 # 一度\n12/4Week # 週\n",
         "");
    const std::vector<TNamedRestDay> days = NamedRestDays(*m_model, m_lines, 2026, 2026, {});
    const struct {
        int Month, Day;
        const char16_t* Name;
    } kCases[] = {
        {1, 5, u"乙"},     {1, 6, u"甲"},     {1, 1, u"年越し"}, {1, 2, u"年越し"}, {1, 3, u"一度"},
        {12, 27, u"週"}, {12, 31, u"週"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.Month << "/" << c.Day);
        const std::optional<TNamedRestDay> day = Find(days, 2026, c.Month, c.Day);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->Name, QString::fromUtf16(c.Name));
    }
    // 2026/12/30 .. 2027/1/2 is no occurrence of "年越し" (2025 was the last
    // year to start one): the week names 12/30.
    ASSERT_TRUE(Find(days, 2026, 12, 30));
    EXPECT_EQ(Find(days, 2026, 12, 30)->Name, QStringLiteral("週"));
    // Asked for 2027, the week of 12/4Week 2026 still names its days of January.
    const std::vector<TNamedRestDay> next = NamedRestDays(*m_model, m_lines, 2027, 2027, {});
    ASSERT_TRUE(Find(next, 2027, 1, 2));
    EXPECT_EQ(Find(next, 2027, 1, 2)->Name, QStringLiteral("週"));
}
