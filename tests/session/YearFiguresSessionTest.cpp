// The year figures through the session, with the standard rule files, held
// against the period count (what `quorvane-count count` prints) of each month
// on a model of its own, and the year calendar's settings in Quorvane.INI.

#include "FixedClock.h"
#include "IniFile.h"
#include "PeriodSummary.h"
#include "RecordedMessageBoxes.h"
#include "Session.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the year figures, that is days, rest days, working days and working time, by comparing
// them with an independent count of the same days. The session computes the figures on its own
// model, while a second model loaded from the same rule files does the counting. Other tests fix
// the numbers of 2027 by hand and follow the year settings through the session, which checks them
// and signals a change. The last tests cover the text form of working hours and the settings file
// that stores it.
class YearFiguresSessionTest : public testing::Test {
protected:
    TFixedClock m_clock{QDate(2027, 1, 3)};
    TRecordedMessageBoxes m_boxes;
    TSession m_session{m_clock, m_boxes};
    std::unique_ptr<TCalendarModel> m_counting = std::make_unique<TCalendarModel>();
    TDefinitionLines m_countingLines;

    void SetUp() override
    {
        m_session.SetPaths(DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)));
        ASSERT_TRUE(m_session.LoadRules()) << m_session.RulesProblem().toStdString();
        // Loads the same files as the session, but into m_counting, so the two models share no
        // computed years.
        LoadDefinitionFiles(*m_counting, m_countingLines, DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)), m_boxes,
                            DefinitionCollator());
        // Problems met while loading are shown as message boxes, so an empty record means the
        // rules were read without complaint.
        ASSERT_TRUE(m_boxes.Shown.isEmpty());
    }

    // The figures of every month equal the count of that month, both ends
    // counted, made on another model (so that the order in which years were
    // computed cannot make the two agree by accident).
    void ExpectMonthsAgreeWithCount(const TYearFigures& f)
    {
        int rest = 0;
        for (const TMonthFigures& m : f.Months) {
            // Names the month in a failure as one number: August 2027 gives 202708.
            SCOPED_TRACE(m.Year * 100 + m.Month);
            const TPeriodSummary count = SummarizePeriod(*m_counting, SerialFromYmd(m.Year, m.Month, 1),
                                                         SerialFromYmd(m.Year, m.Month, m.Days), true);
            // A wrong month ends this helper, but not the caller's loop, which goes on with its
            // next year.
            ASSERT_EQ(m.Days, count.Days);
            ASSERT_EQ(m.RestDays, count.RestDays);
            ASSERT_EQ(m.WorkingDays, count.WorkingDays);
            rest += count.RestDays;
        }
        const TPeriodSummary whole = SummarizePeriod(*m_counting, f.First, f.Last, true);
        EXPECT_EQ(f.Days, whole.Days);
        EXPECT_EQ(f.RestDays, whole.RestDays);
        // The year's rest days are held against two sums: the count over the whole span and the
        // total of the twelve monthly counts. A day lost or counted twice where months meet would
        // make them differ.
        EXPECT_EQ(f.RestDays, rest);
        EXPECT_EQ(f.WorkingDays, whole.WorkingDays);
    }
};

} // namespace

TEST_F(YearFiguresSessionTest, EveryMonthOfTheCalendarYears1949To2027AgreesWithTheCount)
{
    for (int year = 1949; year <= 2027; ++year) {
        SCOPED_TRACE(year);
        ExpectMonthsAgreeWithCount(m_session.YearFigures(m_session.YearSpan(year, false)));
    }
}

TEST_F(YearFiguresSessionTest, FiscalYearsAgreeWithTheCount)
{
    // Spans that start after January run into a second calendar year, so each month is counted
    // with its own m.Year and not with span.Year. The last one, from December, has eleven of its
    // months there.
    for (const TYearSpan span : {TYearSpan{1949, 4}, TYearSpan{1988, 4}, TYearSpan{2019, 4}, TYearSpan{2026, 4},
                                 TYearSpan{2027, 4}, TYearSpan{2027, 10}, TYearSpan{2027, 12}}) {
        SCOPED_TRACE(span.Year * 100 + span.StartMonth);
        ExpectMonthsAgreeWithCount(m_session.YearFigures(span));
    }
}

TEST_F(YearFiguresSessionTest, TheStandardYear2027)
{
    // Saturdays, Sundays, the national holidays of 2027 (Cabinet Office) and
    // 12/29-1/3: 1/1-1/3 and 12/29-12/31 rest; 1/11 成人の日, 2/11, 2/23, 3/22
    // 振替休日 (3/21 春分の日 is a Sunday), 4/29, 5/3-5/5, 7/19, 8/11, 9/20, 9/23,
    // 10/11, 11/3, 11/23 on weekdays: 261 weekdays less 19.
    TYearCalendarSettings settings;
    // 480 minutes are 8:00. The session keeps the setting, and YearFigures uses it when no minutes
    // are passed.
    settings.WorkdayMinutes = 480;
    ASSERT_TRUE(m_session.SetYearSettings(settings));
    const TYearFigures f = m_session.YearFigures(m_session.YearSpan(2027, false));
    EXPECT_EQ(f.Days, 365);
    EXPECT_EQ(f.WorkingDays, 242);
    EXPECT_EQ(f.RestDays, 123);
    // Months counts from 0 at the start of the span, so index 4 is May only because this span
    // starts in January.
    EXPECT_EQ(f.Months[4].WorkingDays, 18); // May: 21 weekdays less 5/3, 5/4, 5/5
    // 242 days of 480 minutes make 116160 minutes, or 1936 hours. A twelfth is 9680 minutes: 161
    // hours and 20 minutes.
    EXPECT_EQ(f.YearMinutes, 242 * 480);
    EXPECT_EQ(f.MonthlyAverageMinutes, 242 * 480 / 12);
    EXPECT_EQ(WorkdayHoursText(f.YearMinutes), QStringLiteral("1936:00"));
    EXPECT_EQ(WorkdayHoursText(f.MonthlyAverageMinutes), QStringLiteral("161:20"));
}

TEST_F(YearFiguresSessionTest, SettingsDecideTheFiscalStartAndTheHours)
{
    QSignalSpy changed(&m_session, &TSession::YearSettingsChanged);
    EXPECT_EQ(m_session.YearSpan(2027, true).StartMonth, 4);
    TYearCalendarSettings s;
    s.FiscalStartMonth = 10;
    s.WorkdayMinutes = 465;
    ASSERT_TRUE(m_session.SetYearSettings(s));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(m_session.SetYearSettings(s)); // the same again: no signal
    EXPECT_EQ(changed.count(), 1);
    // The start month applies to fiscal spans only; a calendar year still starts in January, as
    // the next line checks.
    EXPECT_EQ(m_session.YearSpan(2027, true).StartMonth, 10);
    EXPECT_EQ(m_session.YearSpan(2027, false).StartMonth, 1);
    EXPECT_EQ(m_session.YearFigures({2027, 1}).WorkdayMinutes, 465);
    // Minutes passed to YearFigures take the place of the 465 in the settings, so a caller can ask
    // for figures without working time.
    EXPECT_EQ(m_session.YearFigures({2027, 1}, NoWorkdayMinutes).HasWorkingTime(), false);

    // Months 0 and 13 lie just outside 1 to 12, and the minutes go one above the maximum and below
    // zero. Each entry has one bad value, so each limit is tested alone.
    for (const TYearCalendarSettings& bad : {TYearCalendarSettings{0, NoWorkdayMinutes, {}},
                                             TYearCalendarSettings{13, NoWorkdayMinutes, {}},
                                             TYearCalendarSettings{4, MaxWorkdayMinutes + 1, {}},
                                             TYearCalendarSettings{4, -2, {}}}) {
        EXPECT_FALSE(m_session.SetYearSettings(bad));
        // A refused setting changes nothing, not even the value that was valid by itself.
        EXPECT_EQ(m_session.YearSettings(), s);
    }
    EXPECT_EQ(changed.count(), 1);
}

TEST(WorkdayHoursTest, ReadsHMmAndRefusesTheRest)
{
    // Accepted are one or two digits for the hours and exactly two for the minutes, up to 24:00.
    // Blanks around the text are dropped, but not one before the colon. Blank text is valid and
    // means that no hours are set.
    const struct {
        const char16_t* Text;
        bool Ok;
        int Minutes;
    } kCases[] = {
        {u"8:00", true, 480},       {u"7:45", true, 465},     {u"0:30", true, 30},
        {u"24:00", true, 1440},     {u"08:15", true, 495},    {u" 8:00 ", true, 480},
        {u"８：００", true, 480},   // full-width, as an input method types it
        {u"", true, NoWorkdayMinutes}, {u"  ", true, NoWorkdayMinutes},
        {u"24:01", false, 0},       {u"8:60", false, 0},      {u"8:0", false, 0},
        {u"8", false, 0},           {u"8:000", false, 0},     {u":30", false, 0},
        {u"-1:00", false, 0},       {u"123:00", false, 0},    {u"8.00", false, 0},
        {u"8:0a", false, 0},        {u"8 :00", false, 0},
    };
    for (const auto& c : kCases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(text.toStdString());
        // A value that no accepted text gives, so it shows that a refused text leaves the caller's
        // minutes as they were.
        int minutes = 12345;
        EXPECT_EQ(ParseWorkdayHours(text, minutes), c.Ok);
        EXPECT_EQ(minutes, c.Ok ? c.Minutes : 12345);
    }
    EXPECT_EQ(WorkdayHoursText(480), QStringLiteral("8:00"));
    EXPECT_EQ(WorkdayHoursText(5), QStringLiteral("0:05"));
    // 125280 / 60 = 2088. The text form also serves yearly totals, so the 24:00 limit of the
    // parser does not apply to it.
    EXPECT_EQ(WorkdayHoursText(125280), QStringLiteral("2088:00"));
    EXPECT_EQ(WorkdayHoursText(NoWorkdayMinutes), QString());
}

TEST(YearCalendarSettingsTest, ReadFromAndWrittenToTheSettingsFile)
{
    TIniFile ini;
    ini.Parse({QStringLiteral("[YearCalendar]"), QStringLiteral("StartMonth=10"), QStringLiteral("WorkHours=7:45"),
               QStringLiteral("Workplace=株式会社サンプル 総務部")});
    const TAppSettings read = TAppSettings::Read(ini, TAppSettings{});
    EXPECT_EQ(read.Year.FiscalStartMonth, 10);
    EXPECT_EQ(read.Year.WorkdayMinutes, 465);
    EXPECT_EQ(read.Year.WorkplaceName, QStringLiteral("株式会社サンプル 総務部"));

    // Bad values keep the defaults; a missing file gives them all.
    TIniFile bad;
    // Both values are refused: a month above 12, and hours without the H:MM form.
    bad.Parse({QStringLiteral("[YearCalendar]"), QStringLiteral("StartMonth=13"), QStringLiteral("WorkHours=8時間")});
    const TAppSettings fallback = TAppSettings::Read(bad, TAppSettings{});
    EXPECT_EQ(fallback.Year, TYearCalendarSettings{});
    EXPECT_EQ(TAppSettings::Read(TIniFile{}, TAppSettings{}).Year.FiscalStartMonth, 4);

    TIniFile written;
    const QStringList refused = read.WriteChanges(written, TIniFile{}, QStringLiteral("/x/Quorvane.INI"));
    EXPECT_TRUE(refused.isEmpty());
    // The 465 minutes go back into the file as 7:45, the form the reader accepts, and not as a
    // plain number.
    EXPECT_EQ(written.ReadString(QStringLiteral("YearCalendar"), QStringLiteral("WorkHours"), {}), QStringLiteral("7:45"));
    // Reading back what was written must give the same settings, including the workplace name with
    // the blank inside it.
    EXPECT_EQ(TAppSettings::Read(written, TAppSettings{}).Year, read.Year);
}
