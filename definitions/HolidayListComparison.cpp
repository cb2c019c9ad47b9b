#include "HolidayListComparison.h"

#include "DiscardedDiagnostics.h"
#include "HolidayLineParser.h"
#include "NamedRestDays.h"
#include "YearComputation.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The line that makes a day: its index in HolidayLines, -1 for none.
struct TLineOfDay {
    int Line = -1;
    bool Named = false;
};

bool IsCancelled(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

QString NameOfLine(const TDefinitionLines& lines, int index)
{
    return lines.HolidayNames.At(index).toString();
}

// Finds for each of days (all within firstYear .. lastYear) the first line of
// entries that lays it and has a name, else the first that lays it. Each line
// is laid alone into scratch, so a line covers exactly the days the yearly
// computation gives it (ranges over the year end, weeks and absolute ranges
// included), and only in the years that still have a day to find: computing
// a year alone lays what reaches into it from the year before as well.
std::map<TDate, TLineOfDay> LinesOfDays(const std::vector<THolidayEntry>& entries, const TDefinitionLines& lines,
                                        const TCalendarModel& equinox, const std::vector<TDate>& days,
                                        int firstYear, int lastYear, const std::atomic<bool>* cancelled)
{
    std::map<TDate, TLineOfDay> found;
    for (TDate d : days)
        found[d] = {};
    if (days.empty())
        return found;
    auto scratch = std::make_unique<TCalendarModel>(); // rules empty, no year computed
    scratch->VernalDay = equinox.VernalDay;
    scratch->AutumnalDay = equinox.AutumnalDay;
    scratch->IgnoreNational = true; // laid as rest days alone, without the built-in rules
    // Per year of firstYear .. lastYear: its days without a named line, and without any line.
    std::vector<int> unnamed(static_cast<std::size_t>(lastYear - firstYear + 1));
    std::vector<int> lineless(unnamed.size());
    for (TDate d : days) {
        ++unnamed[static_cast<std::size_t>(YearOf(d) - firstYear)];
        ++lineless[static_cast<std::size_t>(YearOf(d) - firstYear)];
    }
    std::size_t unnamedDays = days.size();
    std::size_t linelessDays = days.size();
    std::vector<int> computed; // the years the last laid line computed in scratch
    // A line after the last named one can only give a day without a line its first line.
    const qsizetype lastNamed = lines.HolidayNames.Size() - 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool named = !lines.HolidayNames.At(static_cast<qsizetype>(i)).isEmpty();
        if (unnamedDays == 0 || (static_cast<qsizetype>(i) > lastNamed && linelessDays == 0) || IsCancelled(cancelled))
            break;
        const THolidayEntry& entry = entries[i];
        if (!entry.IsActive)
            continue;
        // An occurrence starts in SYear .. EYear; one over the year end reaches into EYear + 1.
        const int from = std::max(firstYear, static_cast<int>(entry.SYear));
        const int to = std::min(lastYear, static_cast<int>(entry.EYear) + 1);
        const std::vector<int>& open = named ? unnamed : lineless;
        bool laid = false;
        for (int y = from; y <= to; ++y) {
            if (open[static_cast<std::size_t>(y - firstYear)] == 0)
                continue;
            if (!laid) {
                // Only the years the line before computed are undone, so
                // that a line costs its own years, not the list's.
                scratch->ResetDayTable();
                for (const int z : computed)
                    scratch->YearComputed[z] = false;
                computed.clear();
                scratch->SpecialEntries.assign(1, entry);
                laid = true;
            }
            ComputeYear(*scratch, y);
            computed.push_back(y);
        }
        if (!laid)
            continue;
        // The days still to find in the years computed for this line: a year
        // without one was not computed, and an absolute range laid whole
        // marks none of its other years' days that a line could still take.
        for (const int y : computed) {
            const auto last = found.upper_bound(SerialFromYmd(y, 12, 31));
            for (auto it = found.lower_bound(SerialFromYmd(y, 1, 1)); it != last; ++it) {
                const TDate date = it->first;
                TLineOfDay& line = it->second;
                if (line.Named || !scratch->CellOf(date).IsHoliday || (line.Line >= 0 && !named))
                    continue;
                const std::size_t year = static_cast<std::size_t>(YearOf(date) - firstYear);
                if (line.Line < 0) {
                    --lineless[year];
                    --linelessDays;
                }
                line.Line = static_cast<int>(i);
                line.Named = named;
                if (named) {
                    --unnamed[year];
                    --unnamedDays;
                }
            }
        }
    }
    return found;
}

QString RuleLineText(const TDefinitionLines& lines, int index)
{
    const QString name = NameOfLine(lines, index);
    return name.isEmpty() ? lines.HolidayLines[index] : lines.HolidayLines[index] + QStringLiteral(" # ") + name;
}

} // namespace

int THolidayListComparison::Count(THolidayDifferenceKind kind) const
{
    return static_cast<int>(std::count_if(Differences.begin(), Differences.end(),
                                          [kind](const THolidayDifference& d) { return d.Kind == kind; }));
}

std::vector<THolidayListDay> THolidayListComparison::MissingDays() const
{
    std::vector<THolidayListDay> days;
    for (const THolidayDifference& d : Differences)
        if (d.Kind == THolidayDifferenceKind::NotInRules)
            days.push_back({d.Date, d.ListName, d.ListLine});
    return days;
}

bool ListNameMatches(const QString& listName, const QString& ruleName)
{
    // The list's own words for a day it gives no name: substitute and
    // in-between days, and the days of 2019 that were holidays by a law of
    // their own ("休日（祝日扱い）").
    if (listName == QStringLiteral("休日") || listName == QStringLiteral("休日（祝日扱い）"))
        return true;
    if (listName == ruleName)
        return true;
    // "体育の日（スポーツの日）" (2019/10/14): the name, then in brackets the
    // name it was about to take; either one names the day.
    const qsizetype open = listName.indexOf(u'（');
    if (open > 0 && listName.endsWith(u'）'))
        return ruleName == listName.left(open) || ruleName == listName.mid(open + 1, listName.size() - open - 2);
    return false;
}

THolidayListComparison CompareHolidayList(const THolidayList& list, const TDefinitionLines& lines,
                                          const TCalendarModel& equinox, bool compareNames,
                                          const std::atomic<bool>* cancelled)
{
    THolidayListComparison result;
    result.FirstYear = list.FirstYear();
    result.LastYear = list.LastYear();
    const TDate first = SerialFromYmd(result.FirstYear, 1, 1);
    const TDate last = SerialFromYmd(result.LastYear, 12, 31);

    // The national-holiday rules alone, with the built-in rules.
    auto rules = std::make_unique<TCalendarModel>(); // rules empty, no year computed
    rules->VernalDay = equinox.VernalDay;
    rules->AutumnalDay = equinox.AutumnalDay;
    rules->NationalEntries.resize(static_cast<std::size_t>(lines.HolidayLines.size()));
    TDiscardedDiagnostics unreported;
    ParseHolidayLines(lines.HolidayLines, rules->NationalEntries, unreported);
    const std::vector<THolidayEntry> entries = rules->NationalEntries; // before laying clears absolute ranges
    // The years on either side: national holidays there decide substitute and
    // in-between days at the edges, and ranges from there reach in.
    for (int y = std::max(FirstYear, result.FirstYear - 1); y <= std::min(LastYear, result.LastYear + 1); ++y) {
        if (IsCancelled(cancelled))
            return {};
        ComputeYear(*rules, y);
    }

    // Which days need their rule line: those the rules have and the list lacks,
    // and with names those both have.
    auto listDay = list.Days().begin();
    const auto listEnd = list.Days().end();
    std::vector<TDate> ruleDays;
    for (TDate d = first; d <= last; ++d) {
        if (!rules->CellOf(d).IsHoliday)
            continue;
        while (listDay != listEnd && listDay->Date < d)
            ++listDay;
        const bool inList = listDay != listEnd && listDay->Date == d;
        if (!inList || compareNames)
            ruleDays.push_back(d);
    }
    const std::map<TDate, TLineOfDay> lineOf =
        LinesOfDays(entries, lines, equinox, ruleDays, result.FirstYear, result.LastYear, cancelled);
    if (IsCancelled(cancelled))
        return {};

    listDay = list.Days().begin();
    for (TDate d = first; d <= last; ++d) {
        if ((d - first) % 4096 == 0 && IsCancelled(cancelled))
            return {};
        while (listDay != listEnd && listDay->Date < d)
            ++listDay;
        const THolidayListDay* inList = listDay != listEnd && listDay->Date == d ? &*listDay : nullptr;
        const bool inRules = rules->CellOf(d).IsHoliday;
        if (!inList && !inRules)
            continue;
        THolidayDifference diff;
        diff.Date = d;
        if (inList) {
            diff.ListName = inList->Name;
            diff.ListLine = inList->LineNumber;
        }
        if (!inRules) {
            diff.Kind = THolidayDifferenceKind::NotInRules;
            result.Differences.push_back(std::move(diff));
            continue;
        }
        if (inList && !compareNames)
            continue;
        const auto found = lineOf.find(d);
        const int line = found == lineOf.end() ? -1 : found->second.Line;
        if (line >= 0) {
            diff.RuleName = NameOfLine(lines, line);
            diff.RuleLine = RuleLineText(lines, line);
        } else if (IsSubstituteDay(*rules, d)) {
            diff.RuleName = QStringLiteral("振替休日");
        } else if (IsInBetweenDay(*rules, d)) {
            diff.RuleName = QStringLiteral("国民の休日");
        }
        if (!inList) {
            diff.Kind = THolidayDifferenceKind::NotInList;
        } else {
            // Only a line's own name is compared: the list calls the days of
            // the built-in rules "休日", the rules have no line to name them.
            if (line < 0 || ListNameMatches(diff.ListName, diff.RuleName))
                continue;
            diff.Kind = THolidayDifferenceKind::NameDiffers;
        }
        result.Differences.push_back(std::move(diff));
    }
    return result;
}
