// The standard rule files shipped with the program, checked against the
// official calendar (Cabinet Office list of national holidays, and the equinox
// days announced by the National Astronomical Observatory of Japan).

#include "DefinitionLoader.h"
#include "RecordingDiagnostics.h"
#include "RestDayQueries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

TDefinitionPaths StandardPaths()
{
    return DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
}

class StandardFilesTest : public testing::Test {
protected:
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TDefinitionLines m_lines;
    TRecordingDiagnostics m_diagnostics;
    QTemporaryDir m_dir;

    // The national calendar alone: the standard files with an empty Specialday.TXT.
    void LoadNationalOnly()
    {
        TDefinitionPaths paths = StandardPaths();
        paths[DefinitionFile::Specialday] = m_dir.filePath(QStringLiteral("Specialday.TXT"));
        QFile f(paths[DefinitionFile::Specialday]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        LoadDefinitionFiles(*m_model, m_lines, paths, m_diagnostics, DefinitionCollator());
    }

    // "m/d" of every rest day of the year.
    QStringList RestDays(int year)
    {
        QStringList days;
        for (TDate d = SerialFromYmd(year, 1, 1); d <= SerialFromYmd(year, 12, 31); ++d) {
            if (IsRestDay(*m_model, d)) {
                const TYmd ymd = YmdFromSerial(d);
                days.append(QStringLiteral("%1/%2").arg(ymd.Month).arg(ymd.Day));
            }
        }
        return days;
    }
};

QStringList Days(std::initializer_list<const char*> days)
{
    QStringList list;
    for (const char* d : days)
        list.append(QString::fromUtf8(d));
    return list;
}

} // namespace

TEST_F(StandardFilesTest, LoadWithoutAnyMessage)
{
    LoadDefinitionFiles(*m_model, m_lines, StandardPaths(), m_diagnostics, DefinitionCollator());
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty()) << m_diagnostics.Texts().join(u'\n').toStdString();
    EXPECT_EQ(m_lines.SyunbunLines.size(), 140);
    EXPECT_EQ(m_lines.SyuubunLines.size(), 140);
}

TEST_F(StandardFilesTest, NationalHolidaysMatchTheOfficialCalendar)
{
    LoadNationalOnly();
    ASSERT_TRUE(m_diagnostics.Reported.isEmpty());
    const struct {
        int Year;
        QStringList Official; // national holidays, substitute holidays and sandwiched days
    } kCases[] = {
        {2019, Days({"1/1", "1/14", "2/11", "3/21", "4/29", "4/30", "5/1", "5/2", "5/3", "5/4", "5/5", "5/6", "7/15",
                     "8/11", "8/12", "9/16", "9/23", "10/14", "10/22", "11/3", "11/4", "11/23"})},
        {2020, Days({"1/1", "1/13", "2/11", "2/23", "2/24", "3/20", "4/29", "5/3", "5/4", "5/5", "5/6", "7/23", "7/24",
                     "8/10", "9/21", "9/22", "11/3", "11/23"})},
        {2021, Days({"1/1", "1/11", "2/11", "2/23", "3/20", "4/29", "5/3", "5/4", "5/5", "7/22", "7/23", "8/8", "8/9",
                     "9/20", "9/23", "11/3", "11/23"})},
        {2026, Days({"1/1", "1/12", "2/11", "2/23", "3/20", "4/29", "5/3", "5/4", "5/5", "5/6", "7/20", "8/11", "9/21",
                     "9/22", "9/23", "10/12", "11/3", "11/23"})},
        // 2018's emperor's birthday on Sunday 12/23 gives Monday 12/24.
        {2018, Days({"1/1", "1/8", "2/11", "2/12", "3/21", "4/29", "4/30", "5/3", "5/4", "5/5", "7/16", "8/11", "9/17",
                     "9/23", "9/24", "10/8", "11/3", "11/23", "12/23", "12/24"})},
        // The law's first year: only the autumn holidays.
        {1948, Days({"9/23", "11/3", "11/23"})},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Year);
        EXPECT_EQ(RestDays(c.Year), c.Official);
    }
}

TEST_F(StandardFilesTest, EquinoxDaysMatchTheAnnouncedDays)
{
    LoadNationalOnly();
    const struct {
        int Year, Vernal, Autumnal;
    } kCases[] = {
        {1979, 21, 24}, // the last autumnal equinox holiday on 24 September
        {2012, 20, 22}, {2016, 20, 22}, {2023, 21, 23}, {2024, 20, 22}, {2025, 20, 23},
        {2026, 20, 23}, {2027, 21, 23},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Year);
        EXPECT_EQ(m_model->VernalDay[c.Year], c.Vernal);
        EXPECT_EQ(m_model->AutumnalDay[c.Year], c.Autumnal);
    }
    // Every year of the range has a value near the equinox.
    for (int y = FirstYear; y <= LastYear; ++y) {
        ASSERT_GE(m_model->VernalDay[y], 19) << y;
        ASSERT_LE(m_model->VernalDay[y], 22) << y;
        ASSERT_GE(m_model->AutumnalDay[y], 21) << y;
        ASSERT_LE(m_model->AutumnalDay[y], 24) << y;
    }
}

TEST_F(StandardFilesTest, StandardWorkplaceRestsOnWeekendsAndAtTheYearEnd)
{
    LoadDefinitionFiles(*m_model, m_lines, StandardPaths(), m_diagnostics, DefinitionCollator());
    // December 2026 - January 2027: weekends, 12/29-1/3, no national holiday in between.
    const TDate from = SerialFromYmd(2026, 12, 21);
    const TDate to = SerialFromYmd(2027, 1, 10);
    QStringList rest;
    for (TDate d = from; d <= to; ++d)
        if (IsRestDay(*m_model, d))
            rest.append(QStringLiteral("%1/%2").arg(YmdFromSerial(d).Month).arg(YmdFromSerial(d).Day));
    EXPECT_EQ(rest, Days({"12/26", "12/27", "12/29", "12/30", "12/31", "1/1", "1/2", "1/3", "1/9", "1/10"}));
    // 2026 in all: 104 weekend days, 17 holidays on weekdays, 4 more year-end days (1/2, 12/29-31).
    EXPECT_EQ(CountRestDays(*m_model, SerialFromYmd(2026, 1, 1), SerialFromYmd(2026, 12, 31), true), 125);
}
