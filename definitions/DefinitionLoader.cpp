#include "DefinitionLoader.h"

#include "EquinoxFileReader.h"
#include "HolidayLineParser.h"
#include "TextFile.h"
#include "UserLocale.h"
#include "WeeklyRestParser.h"

void CleanLines(QStringList& lines)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        QString line = lines[i];
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        qsizetype begin = 0;
        qsizetype end = line.size();
        while (begin < end && line.at(begin).unicode() <= 0x20)
            ++begin;
        while (end > begin && line.at(end - 1).unicode() <= 0x20)
            --end;
        if (begin == end)
            lines.removeAt(i);
        else
            lines[i] = line.mid(begin, end - begin);
    }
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

QStringList ReadCleanLines(const QString& path)
{
    QStringList lines = ReadTextFile(path).Lines;
    CleanLines(lines);
    return lines;
}

} // namespace

void LoadDefinitionFiles(TCalendarModel& model, TDefinitionLines& lines, const TDefinitionPaths& paths,
                         TMessageBoxes& messages, const QCollator& collator)
{
    model.ResetForLoad();

    lines.HolidayLines = ReadCleanLines(paths.Holiday);
    model.NationalEntries.resize(static_cast<std::size_t>(lines.HolidayLines.size()));
    ParseHolidayLines(lines.HolidayLines, model.NationalEntries, messages);

    lines.SpecialdayLines = ReadCleanLines(paths.Specialday);
    SplitSpecialdaySections(lines);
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
