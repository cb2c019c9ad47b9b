// The published holiday list against the rules: which days differ and how.
// The lists are those of tests/data/holidaylist/ (days as the Cabinet Office
// published them); the rules are the standard files, a Holiday.TXT as it
// stood before the 2020 and 2021 moves, or small rule sets of our own.

#include "DefinitionLoader.h"
#include "FileBytes.h"
#include "HolidayListComparison.h"
#include "HolidayListTexts.h"
#include "QtPrinters.h"
#include "RecordingDiagnostics.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

void PrintTo(const THolidayDifference& d, std::ostream* os)
{
    *os << THolidayListTexts::DifferenceLine(d).toStdString();
}

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/holidaylist/") + QString::fromUtf8(name);
}

TDate Ymd(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

using K = THolidayDifferenceKind;

class HolidayListComparisonTest : public testing::Test {
protected:
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TDefinitionLines m_lines;
    QTemporaryDir m_dir;

    // The standard files, with holidayPath in place of the standard Holiday.TXT
    // and specialday, when given, as Specialday.TXT.
    void Load(const QString& holidayPath, const QByteArray& specialday = {})
    {
        TDefinitionPaths paths = DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
        paths[DefinitionFile::Holiday] = holidayPath;
        if (!specialday.isNull()) {
            paths[DefinitionFile::Specialday] = m_dir.filePath(QStringLiteral("Specialday.TXT"));
            WriteBytes(paths[DefinitionFile::Specialday], specialday);
        }
        TRecordingDiagnostics diagnostics;
        LoadDefinitionFiles(*m_model, m_lines, paths, diagnostics, DefinitionCollator());
        ASSERT_TRUE(diagnostics.Reported.isEmpty()) << diagnostics.Texts().join(u'\n').toStdString();
    }

    void LoadHoliday(const QByteArray& holiday, const QByteArray& specialday = "")
    {
        const QString path = m_dir.filePath(QStringLiteral("Holiday.TXT"));
        WriteBytes(path, holiday);
        Load(path, specialday);
    }

    THolidayListComparison Compare(const char* list, bool names)
    {
        return CompareHolidayList(THolidayList::Read(Fixture(list)), m_lines, *m_model, names);
    }
};

} // namespace

TEST_F(HolidayListComparisonTest, StandardRulesAgreeWithThePublishedYears)
{
    Load(QStringLiteral(RESOURCES_DIR "/Holiday.TXT"));
    const struct {
        const char* List;
        int FirstYear, LastYear;
    } kCases[] = {
        // One-off days of 2019 (5/1, 10/22, the days between them and their
        // neighbours 4/30 and 5/2), the moves of 2020 and 2021, substitute days.
        {"syukujitsu-2019-2021.csv", 2019, 2021},
        // Built-in rules only: the substitute day 5/6 and the in-between day 9/22.
        {"syukujitsu-2026-utf8.csv", 2026, 2026},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.List);
        const THolidayListComparison comparison = Compare(c.List, false);
        EXPECT_TRUE(comparison.Agrees());
        EXPECT_EQ(comparison.Differences, std::vector<THolidayDifference>{});
        EXPECT_EQ(comparison.FirstYear, c.FirstYear);
        EXPECT_EQ(comparison.LastYear, c.LastYear);
        EXPECT_EQ(comparison.YearCount(), c.LastYear - c.FirstYear + 1);
    }
    // The names of 2026 agree as well; the list's "休日" of the substitute
    // and in-between days is not compared, no line makes them.
    EXPECT_TRUE(Compare("syukujitsu-2026-utf8.csv", true).Agrees());
}

TEST_F(HolidayListComparisonTest, TheListsGenericNamesAgreeWithWhateverTheRulesCallTheDay)
{
    Load(QStringLiteral(RESOURCES_DIR "/Holiday.TXT"));
    // The standard file names the 2019 days after their occasion, the list
    // "休日" and "休日（祝日扱い）": they used to be 4 differences.
    EXPECT_TRUE(Compare("syukujitsu-2019-2021.csv", true).Differences.empty());
    // A name of its own that differs is still one.
    const THolidayListComparison renamed = CompareHolidayList(
        THolidayList::FromLines({QStringLiteral("2019/1/1,元日"), QStringLiteral("2019/5/3,憲法の日")}), m_lines, *m_model,
        true);
    const auto nameDiffers = std::count_if(renamed.Differences.begin(), renamed.Differences.end(),
                                           [](const THolidayDifference& d) { return d.Kind == K::NameDiffers; });
    EXPECT_EQ(nameDiffers, 1);
}

TEST(HolidayListNames, GenericLabelsAndBracketedNamesMatch)
{
    const struct {
        const char16_t* List;
        const char16_t* Rule;
        bool Matches;
    } kCases[] = {
        {u"元日", u"元日", true},
        {u"元日", u"元旦", false},
        {u"休日", u"振替休日", true},
        {u"休日", u"国民の休日", true},
        {u"休日（祝日扱い）", u"天皇の即位の日", true},
        {u"休日（祝日扱い）", u"即位礼正殿の儀", true},
        {u"体育の日（スポーツの日）", u"体育の日", true},
        {u"体育の日（スポーツの日）", u"スポーツの日", true},
        {u"体育の日（スポーツの日）", u"体育", false},
        {u"スポーツの日", u"体育の日", false},
        {u"（祝日）", u"祝日", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(QString::fromUtf16(c.List).toStdString() + " / " + QString::fromUtf16(c.Rule).toStdString());
        EXPECT_EQ(ListNameMatches(QString::fromUtf16(c.List), QString::fromUtf16(c.Rule)), c.Matches);
    }
}

TEST_F(HolidayListComparisonTest, RulesFromBeforeTheOlympicMovesDifferOnTheMovedDays)
{
    Load(Fixture("Holiday-2019.TXT"));
    const THolidayListComparison comparison = Compare("syukujitsu-2019-2021.csv", false);
    // 2019 agrees. In 2020 and 2021 the list has 海の日, スポーツの日 and 山の日
    // on their moved days (and 2021/8/9, the substitute day for 山の日 on
    // Sunday 8/8); the old rules still lay them on their usual days.
    const std::vector<THolidayDifference> expected = {
        {Ymd(2020, 7, 20), K::NotInList, {}, 0, QStringLiteral("海の日"), QStringLiteral("2003-*/7/3Mon # 海の日")},
        {Ymd(2020, 7, 23), K::NotInRules, QStringLiteral("海の日"), 35, {}, {}},
        {Ymd(2020, 7, 24), K::NotInRules, QStringLiteral("スポーツの日"), 36, {}, {}},
        {Ymd(2020, 8, 10), K::NotInRules, QStringLiteral("山の日"), 37, {}, {}},
        {Ymd(2020, 8, 11), K::NotInList, {}, 0, QStringLiteral("山の日"), QStringLiteral("2016-*/8/11 # 山の日")},
        {Ymd(2020, 10, 12), K::NotInList, {}, 0, QStringLiteral("体育の日"), QStringLiteral("2000-*/10/2Mon # 体育の日")},
        {Ymd(2021, 7, 19), K::NotInList, {}, 0, QStringLiteral("海の日"), QStringLiteral("2003-*/7/3Mon # 海の日")},
        {Ymd(2021, 7, 22), K::NotInRules, QStringLiteral("海の日"), 51, {}, {}},
        {Ymd(2021, 7, 23), K::NotInRules, QStringLiteral("スポーツの日"), 52, {}, {}},
        {Ymd(2021, 8, 8), K::NotInRules, QStringLiteral("山の日"), 53, {}, {}},
        {Ymd(2021, 8, 9), K::NotInRules, QStringLiteral("休日"), 54, {}, {}},
        {Ymd(2021, 8, 11), K::NotInList, {}, 0, QStringLiteral("山の日"), QStringLiteral("2016-*/8/11 # 山の日")},
        {Ymd(2021, 10, 11), K::NotInList, {}, 0, QStringLiteral("体育の日"), QStringLiteral("2000-*/10/2Mon # 体育の日")},
    };
    EXPECT_EQ(comparison.Differences, expected);
    EXPECT_EQ(comparison.Count(K::NotInRules), 7);
    EXPECT_EQ(comparison.Count(K::NotInList), 6);
    EXPECT_EQ(comparison.Count(K::NameDiffers), 0);
    const std::vector<THolidayListDay> missing = comparison.MissingDays();
    ASSERT_EQ(missing.size(), 7u);
    EXPECT_EQ(missing.back().Date, Ymd(2021, 8, 9));
    EXPECT_EQ(missing.back().Name, QStringLiteral("休日"));
}

TEST_F(HolidayListComparisonTest, OnlyTheNationalRulesTakePart)
{
    // Sundays, the year-end break and a working day on a national holiday of
    // Specialday.TXT change nothing; nor does the option "祝日は休まない".
    const QByteArray special = "[Holiday of Week]\nSun\nSat\n[Special Holiday]\n12/29-1/3 # 年末年始\n"
                               "[Working Holiday]\n2026/5/4 # 出勤\n";
    for (bool ignoreNational : {false, true}) {
        SCOPED_TRACE(ignoreNational);
        m_model = std::make_unique<TCalendarModel>();
        m_model->IgnoreNational = ignoreNational;
        Load(QStringLiteral(RESOURCES_DIR "/Holiday.TXT"), special);
        EXPECT_TRUE(Compare("syukujitsu-2026-utf8.csv", true).Agrees());
    }
}

TEST_F(HolidayListComparisonTest, SmallRuleSets)
{
    // Lists of 2026 in memory against rule lines of our own.
    const struct {
        const char* Name;
        QByteArray Holiday;
        QStringList List;
        bool Names;
        std::vector<THolidayDifference> Expected;
    } kCases[] = {
        {"a whole year is compared, also after the list's last day",
         "1/1 # 元日\n12/31 # 大晦日\n",
         {QStringLiteral("2026/1/1,元日")},
         false,
         {{Ymd(2026, 12, 31), K::NotInList, {}, 0, QStringLiteral("大晦日"), QStringLiteral("12/31 # 大晦日")}}},
        {"the substitute day of a national holiday the list lacks",
         // 2026/3/1 is a Sunday.
         "1/1 # 元日\n2026/3/1 # 記念日\n",
         {QStringLiteral("2026/1/1,元日")},
         false,
         {{Ymd(2026, 3, 1), K::NotInList, {}, 0, QStringLiteral("記念日"), QStringLiteral("2026/3/1 # 記念日")},
          {Ymd(2026, 3, 2), K::NotInList, {}, 0, QStringLiteral("振替休日"), {}}}},
        {"a line without a name has no name to agree with",
         "1/1\n",
         {QStringLiteral("2026/1/1,元日")},
         true,
         {{Ymd(2026, 1, 1), K::NameDiffers, QStringLiteral("元日"), 1, {}, QStringLiteral("1/1")}}},
        {"the first named line that makes the day names it",
         "2026/1/1\n1/1 # 正月\n1949-*/1/1 # 元日\n",
         {QStringLiteral("2026/1/1,元日")},
         true,
         {{Ymd(2026, 1, 1), K::NameDiffers, QStringLiteral("元日"), 1, QStringLiteral("正月"),
           QStringLiteral("1/1 # 正月")}}},
        {"a range given by full dates, laid once, and a week",
         "2025/12/30-2026/1/2 # 年始\n8/2Week # 夏休み\n",
         {QStringLiteral("2026/1/1,年始"), QStringLiteral("2026/1/2,年始"), QStringLiteral("2026/8/9,夏休み")},
         false,
         {{Ymd(2026, 8, 10), K::NotInList, {}, 0, QStringLiteral("夏休み"), QStringLiteral("8/2Week # 夏休み")},
          {Ymd(2026, 8, 11), K::NotInList, {}, 0, QStringLiteral("夏休み"), QStringLiteral("8/2Week # 夏休み")},
          {Ymd(2026, 8, 12), K::NotInList, {}, 0, QStringLiteral("夏休み"), QStringLiteral("8/2Week # 夏休み")},
          {Ymd(2026, 8, 13), K::NotInList, {}, 0, QStringLiteral("夏休み"), QStringLiteral("8/2Week # 夏休み")},
          {Ymd(2026, 8, 14), K::NotInList, {}, 0, QStringLiteral("夏休み"), QStringLiteral("8/2Week # 夏休み")},
          {Ymd(2026, 8, 15), K::NotInList, {}, 0, QStringLiteral("夏休み"), QStringLiteral("8/2Week # 夏休み")},
          // A week of Holiday.TXT is national: its Sunday 8/9 has its substitute after the week.
          {Ymd(2026, 8, 16), K::NotInList, {}, 0, QStringLiteral("振替休日"), {}}}},
        {"a range over the year end, its days in January laid from the year before",
         "12/29-1/3 # 年末年始\n",
         {QStringLiteral("2026/1/1,年末年始")},
         false,
         {{Ymd(2026, 1, 2), K::NotInList, {}, 0, QStringLiteral("年末年始"), QStringLiteral("12/29-1/3 # 年末年始")},
          {Ymd(2026, 1, 3), K::NotInList, {}, 0, QStringLiteral("年末年始"), QStringLiteral("12/29-1/3 # 年末年始")},
          {Ymd(2026, 12, 29), K::NotInList, {}, 0, QStringLiteral("年末年始"), QStringLiteral("12/29-1/3 # 年末年始")},
          {Ymd(2026, 12, 30), K::NotInList, {}, 0, QStringLiteral("年末年始"), QStringLiteral("12/29-1/3 # 年末年始")},
          {Ymd(2026, 12, 31), K::NotInList, {}, 0, QStringLiteral("年末年始"), QStringLiteral("12/29-1/3 # 年末年始")}}},
        {"an unnamed line after the last named one",
         "5/5 # こどもの日\n12/31\n",
         {QStringLiteral("2026/5/5,こどもの日")},
         true,
         {{Ymd(2026, 12, 31), K::NotInList, {}, 0, {}, QStringLiteral("12/31")}}},
        {"the in-between day of the built-in rules",
         "9/3Mon # 敬老の日\nSyuubun # 秋分の日\n",
         {QStringLiteral("2026/9/21,敬老の日"), QStringLiteral("2026/9/23,秋分の日")},
         true,
         {{Ymd(2026, 9, 22), K::NotInList, {}, 0, QStringLiteral("国民の休日"), {}}}},
        {"a day of the list on no rule, and a faulty rule line makes nothing",
         "1/1 # 元日\n2026/2/30 # 無効\n",
         {QStringLiteral("2026/1/1,元日"), QStringLiteral("2026/2/11,建国記念の日")},
         false,
         {{Ymd(2026, 2, 11), K::NotInRules, QStringLiteral("建国記念の日"), 2, {}, {}}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString path = m_dir.filePath(QStringLiteral("Holiday.TXT"));
        WriteBytes(path, c.Holiday);
        TDefinitionPaths paths = DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
        paths[DefinitionFile::Holiday] = path;
        TRecordingDiagnostics diagnostics; // the faulty line of the last case is reported here
        LoadDefinitionFiles(*m_model, m_lines, paths, diagnostics, DefinitionCollator());
        const THolidayListComparison comparison =
            CompareHolidayList(THolidayList::FromLines(c.List), m_lines, *m_model, c.Names);
        EXPECT_EQ(comparison.Differences, c.Expected);
    }
}

// Finding the line that names each day costs the days of the years each line
// touches: 20,000 named single-day lines against a list of the same 20,000
// days, every name compared. Every line used to look through every day of
// the list (20,000 x 20,000), and to undo all 1,399 years before the next.
TEST_F(HolidayListComparisonTest, NamingTheDaysCostsTheYearsOfEachLine)
{
    QByteArray holiday;
    QStringList list{THolidayList::Header()};
    TDate day = SerialFromYmd(1700, 1, 1);
    for (int i = 0; i < 20'000; ++i, day = day + 11) {
        const TYmd ymd = YmdFromSerial(day);
        const QString date = QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
        holiday += (date + QStringLiteral(" # 日%1\r\n").arg(i)).toUtf8();
        list.append(date + QStringLiteral(",日%1").arg(i == 7 ? 0 : i));
    }
    LoadHoliday(holiday);
    const auto start = std::chrono::steady_clock::now();
    const THolidayListComparison result = CompareHolidayList(THolidayList::FromLines(list), m_lines, *m_model, true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
    // Only the one name that differs, and the days only the built-in rules make.
    ASSERT_GE(result.Differences.size(), 1u);
    EXPECT_EQ(result.Count(THolidayDifferenceKind::NameDiffers), 1);
}
