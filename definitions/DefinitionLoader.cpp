#include "DefinitionLoader.h"

#include "CleanLineRuns.h"
#include "EquinoxFileReader.h"
#include "FileDiagnostics.h"
#include "HolidayLineParser.h"
#include "LineOrder.h"
#include "RuleNames.h"
#include "SpecialdaySections.h"
#include "TextFile.h"
#include "UserLocale.h"
#include "WeeklyRestParser.h"

#include <QDir>

#include <algorithm>
#include <numeric>
#include <vector>

void CleanLines(QStringList& lines)
{
    // Kept lines are moved down in one pass; a line is only copied when it
    // changes, and not even then when it equals the line kept before it.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        QStringView cleaned;
        QStringView name;
        if (!CleanRuleLine(line, cleaned, name))
            continue;
        if (kept > 0 && lines.at(kept - 1) == cleaned)
            lines[kept] = lines.at(kept - 1); // equal neighbours share their characters
        else if (cleaned.size() != line.size())
            lines[kept] = cleaned.toString();
        else if (kept != i)
            lines[kept] = line;
        ++kept;
    }
    lines.resize(kept);
}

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
    model.NationalEntries.resize(static_cast<std::size_t>(lines.HolidayLines.size()));
    TFileDiagnostics inHoliday(diagnostics, holidayPath);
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
    ReadEquinoxFile(lines.SyunbunLines, model.VernalDay, inSyunbun, syunbun.Counts);

    const QString& syuubunPath = paths[DefinitionFile::Syuubun];
    TCleanLineRuns syuubun = ReadCleanLineRuns(syuubunPath, false);
    lines.SyuubunLines = std::move(syuubun.Lines);
    TFileDiagnostics inSyuubun(diagnostics, syuubunPath);
    ReadEquinoxFile(lines.SyuubunLines, model.AutumnalDay, inSyuubun, syuubun.Counts);
}

QCollator DefinitionCollator()
{
    QCollator collator(UserLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void SortLines(QStringList& lines, const QCollator& collator)
{
    const TLineOrder lineOrder(collator);
    // Sorted through an order of indices, comparing the lines themselves:
    // for lines of a few dozen characters the collator's comparison is
    // faster than building a sort key per line, and it needs no memory.
    std::vector<std::uint32_t> order(static_cast<std::size_t>(lines.size()));
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return lineOrder.Compare(lines.at(a), lines.at(b)) < 0;
    });
    // The order is applied in place, one cycle of the permutation at a time.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        QString line = std::move(lines[static_cast<qsizetype>(start)]);
        std::size_t to = start;
        for (;;) {
            const std::size_t from = order[to];
            order[to] = static_cast<std::uint32_t>(to);
            if (from == start) {
                lines[static_cast<qsizetype>(to)] = std::move(line);
                break;
            }
            lines[static_cast<qsizetype>(to)] = std::move(lines[static_cast<qsizetype>(from)]);
            to = from;
        }
    }
}
