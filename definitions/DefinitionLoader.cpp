#include "DefinitionLoader.h"

#include "EquinoxFileReader.h"
#include "HolidayLineParser.h"
#include "RuleNames.h"
#include "TextFile.h"
#include "UserLocale.h"
#include "WeeklyRestParser.h"

#include <QDir>

#include <algorithm>
#include <numeric>
#include <vector>

TDefinitionPaths DefinitionPathsIn(const QString& folder)
{
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("Holiday.TXT")), dir.filePath(QStringLiteral("Specialday.TXT")),
            dir.filePath(QStringLiteral("Syunbun.TXT")), dir.filePath(QStringLiteral("Syuubun.TXT")),
            dir.filePath(QStringLiteral("Day.TXT"))};
}

void CleanLines(QStringList& lines)
{
    // Kept lines are moved down in one pass; a line is only copied when it
    // changes, and not even then when it equals the line kept before it.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const qsizetype hash = line.indexOf(u'#');
        qsizetype begin = 0;
        qsizetype end = hash >= 0 ? hash : line.size();
        while (begin < end && line.at(begin).unicode() <= 0x20)
            ++begin;
        while (end > begin && line.at(end - 1).unicode() <= 0x20)
            --end;
        if (begin == end)
            continue;
        const QStringView cleaned = QStringView(line).sliced(begin, end - begin);
        if (kept > 0 && lines.at(kept - 1) == cleaned)
            lines[kept] = lines.at(kept - 1); // equal neighbours share their characters
        else if (begin != 0 || end != line.size())
            lines[kept] = cleaned.toString();
        else if (kept != i)
            lines[kept] = line;
        ++kept;
    }
    lines.resize(kept);
}

void SplitSpecialdaySections(TDefinitionLines& lines)
{
    lines.WeeklyRestLines.clear();
    lines.SpecialHolidayLines.clear();
    lines.WorkingHolidayLines.clear();
    QStringList* current = nullptr;
    for (const QString& line : std::as_const(lines.SpecialdayLines)) {
        if (line.startsWith(u'[')) {
            if (line == QStringLiteral("[Holiday of Week]"))
                current = &lines.WeeklyRestLines;
            else if (line == QStringLiteral("[Special Holiday]"))
                current = &lines.SpecialHolidayLines;
            else if (line == QStringLiteral("[Working Holiday]"))
                current = &lines.WorkingHolidayLines;
            else
                current = nullptr;
        } else if (current) {
            current->append(line);
        }
    }
}

namespace {

// names, when given, receives the names of the kept lines.
QStringList ReadCleanLinesOf(const QString& path, QStringList* names)
{
    QStringList lines = ReadTextFile(path).Lines;
    if (names)
        *names = RuleNamesOf(lines);
    CleanLines(lines);
    return lines;
}

} // namespace

void LoadDefinitionFiles(TCalendarModel& model, TDefinitionLines& lines, const TDefinitionPaths& paths,
                         TMessageBoxes& messages, const QCollator& collator,
                         const std::function<void(const QString& path)>& beginFile)
{
    auto ReadCleanLines = [&beginFile](const QString& path, QStringList* names = nullptr) {
        if (beginFile)
            beginFile(path);
        return ReadCleanLinesOf(path, names);
    };
    model.ResetForLoad();

    lines.HolidayNames.clear();
    lines.SpecialHolidayNames.clear();
    lines.HolidayLines = ReadCleanLines(paths.Holiday, &lines.HolidayNames);
    model.NationalEntries.resize(static_cast<std::size_t>(lines.HolidayLines.size()));
    ParseHolidayLines(lines.HolidayLines, model.NationalEntries, messages);

    QStringList specialdayNames;
    lines.SpecialdayLines = ReadCleanLines(paths.Specialday, &specialdayNames);
    SplitSpecialdaySections(lines);
    lines.SpecialHolidayNames =
        SectionRuleNames(lines.SpecialdayLines, specialdayNames, QStringLiteral("[Special Holiday]"));
    ParseWeeklyRestLines(lines.WeeklyRestLines, model, messages, collator);
    const auto sectionSize = static_cast<std::size_t>(lines.SpecialdayLines.size());
    model.SpecialEntries.resize(sectionSize);
    ParseHolidayLines(lines.SpecialHolidayLines, model.SpecialEntries, messages);
    model.WorkingEntries.resize(sectionSize);
    ParseHolidayLines(lines.WorkingHolidayLines, model.WorkingEntries, messages);

    lines.SyunbunLines = ReadCleanLines(paths.Syunbun);
    ReadEquinoxFile(lines.SyunbunLines, model.VernalDay, messages);

    lines.SyuubunLines = ReadCleanLines(paths.Syuubun);
    ReadEquinoxFile(lines.SyuubunLines, model.AutumnalDay, messages);
}

QCollator DefinitionCollator()
{
    QCollator collator(UserLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void SortLines(QStringList& lines, const QCollator& collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : std::as_const(lines))
        keys.push_back(collator.sortKey(line));
    std::vector<qsizetype> order(static_cast<std::size_t>(lines.size()));
    std::iota(order.begin(), order.end(), qsizetype{0});
    std::sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const qsizetype i : order)
        sorted.append(std::move(lines[i]));
    lines = std::move(sorted);
}
