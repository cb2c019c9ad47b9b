/*
 * Fills the model and the kept lines from the four rule files, one after the other. Apart from the
 * weekly rest section, the lines are read as runs, moved into the caller's lists and parsed from
 * there. A TFileDiagnostics per file adds its path to problems reported without one.
 */
#include "DefinitionLoader.h"

#include "CleanLineRuns.h"
#include "EquinoxFileReader.h"
#include "FileDiagnostics.h"
#include "HolidayLineParser.h"
#include "RuleNames.h"
#include "SpecialdaySections.h"
#include "TextFile.h"
#include "WeeklyRestParser.h"

#include <QDir>


void LoadDefinitionFiles(TCalendarModel& model, TDefinitionLines& lines, const TDefinitionPaths& paths,
                         TDiagnosticSink& diagnostics, const QCollator& collator)
{
    // Each file is read line by line into runs of equal lines, so that
    // neither its whole text nor a string per line is held.
    model.ResetForLoad();

    const QString& holidayPath = paths[DefinitionFile::Holiday];
    TCleanLineRuns holiday = ReadCleanLineRuns(holidayPath, true);
    lines.HolidayLines = std::move(holiday.Lines);
    lines.HolidayNames = std::move(holiday.Names);
    // ParseHolidayLines writes entry i for line i and stops at the shorter of the two, so the
    // entries are sized first.
    model.NationalEntries.resize(static_cast<std::size_t>(lines.HolidayLines.size()));
    TFileDiagnostics inHoliday(diagnostics, holidayPath);
    // Moving Lines out leaves Counts in place. A faulty line standing for 3 equal neighbours is
    // reported once and replayed 2 times.
    ParseHolidayLines(lines.HolidayLines, model.NationalEntries, inHoliday, holiday.Counts);

    const QString& specialdayPath = paths[DefinitionFile::Specialday];
    TSpecialdaySections specialday = ReadSpecialdaySections(specialdayPath);
    TFileDiagnostics inSpecialday(diagnostics, specialdayPath);
    lines.SpecialHolidayLines = std::move(specialday.SpecialHoliday.Lines);
    lines.SpecialHolidayNames = std::move(specialday.SpecialHoliday.Names);
    lines.WorkingHolidayLines = std::move(specialday.WorkingHoliday.Lines);
    ParseWeeklyRestLines(specialday.WeeklyRest, model, inSpecialday, collator);
    model.SpecialEntries.resize(static_cast<std::size_t>(lines.SpecialHolidayLines.size()));
    ParseHolidayLines(lines.SpecialHolidayLines, model.SpecialEntries, inSpecialday, specialday.SpecialHoliday.Counts);
    model.WorkingEntries.resize(static_cast<std::size_t>(lines.WorkingHolidayLines.size()));
    ParseHolidayLines(lines.WorkingHolidayLines, model.WorkingEntries, inSpecialday, specialday.WorkingHoliday.Counts);

    const QString& syunbunPath = paths[DefinitionFile::Syunbun];
    TCleanLineRuns syunbun = ReadCleanLineRuns(syunbunPath, false);
    lines.SyunbunLines = std::move(syunbun.Lines);
    TFileDiagnostics inSyunbun(diagnostics, syunbunPath);
    // Only the years a line names are overwritten: "2016 20,21" sets 2016 and 2017, and the others
    // keep what the model held before.
    ReadEquinoxFile(lines.SyunbunLines, model.VernalDay, inSyunbun, syunbun.Counts);

    const QString& syuubunPath = paths[DefinitionFile::Syuubun];
    // If this read throws, SyuubunLines still holds its earlier content, as a list is replaced
    // only after its file was read.
    TCleanLineRuns syuubun = ReadCleanLineRuns(syuubunPath, false);
    lines.SyuubunLines = std::move(syuubun.Lines);
    TFileDiagnostics inSyuubun(diagnostics, syuubunPath);
    ReadEquinoxFile(lines.SyuubunLines, model.AutumnalDay, inSyuubun, syuubun.Counts);
}
