// The published holiday list (THolidayList): the input is a whole list file,
// decoded as the program reads files. Properties: the days come in strictly
// increasing date order within the supported range, each from a line of the
// file that is no problem, with a name that is already clean (CleanedName) and
// that reads back unchanged from the rule line written for it into
// Holiday.TXT; every problem names its line, in file order; no line is both
// a day and a problem.

#include "CleanLineRuns.h"
#include "FuzzSupport.h"
#include "HolidayFileAppender.h"
#include "HolidayList.h"
#include "RuleNames.h"
#include "TextFile.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = DecodeTextFile(bytes).Lines;
    const THolidayList list = THolidayList::FromLines(lines);
    const qsizetype lineCount = lines.size();

    QSet<int> dayLines;
    for (std::size_t i = 0; i < list.Days().size(); ++i) {
        const THolidayListDay& day = list.Days()[i];
        FuzzCheck(day.Date >= FirstDate && day.Date <= LastDate);
        FuzzCheck(i == 0 || list.Days()[i - 1].Date < day.Date);
        FuzzCheck(day.LineNumber >= 1 && day.LineNumber <= lineCount);
        FuzzCheck(!lines[day.LineNumber - 1].trimmed().isEmpty());
        FuzzCheck(!day.Name.isEmpty());
        FuzzCheck(CleanedName(day.Name) == day.Name);
        FuzzCheck(RuleNamesOf({THolidayFileAppender::RuleLine(day)}) == QStringList{day.Name} ||
                  day.Name.contains(u'\r') || day.Name.contains(u'\n'));
        dayLines.insert(day.LineNumber);
    }
    FuzzCheck(dayLines.size() == static_cast<qsizetype>(list.Days().size()));
    for (std::size_t i = 0; i < list.Problems().size(); ++i) {
        const THolidayListProblem& problem = list.Problems()[i];
        FuzzCheck(problem.LineNumber >= 1 && problem.LineNumber <= lineCount);
        FuzzCheck(i == 0 || list.Problems()[i - 1].LineNumber <= problem.LineNumber);
        FuzzCheck(problem.Text.startsWith(QString::number(problem.LineNumber) + QStringLiteral("行目")));
        FuzzCheck(!dayLines.contains(problem.LineNumber));
    }
    FuzzCheck(list.IsEmpty() || list.FirstYear() <= list.LastYear());
    return 0;
}
