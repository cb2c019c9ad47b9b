#include "NamedRestDays.h"

#include "DiscardedDiagnostics.h"
#include "HolidayLineParser.h"
#include "RestDayQueries.h"
#include "YearComputation.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// For each day of [first, last]: the index of the name that labels it in
// Names, or -1. Filled from the named entries of one rule list.
struct TDayNames {
    QStringList Names;
    std::vector<int> Index;
};

// Lays the named lines of one list, a name at a time, into a model of their
// own and records which days each name's lines make rest days. The lines are
// parsed afresh (the model's own absolute entries go inactive once laid) and
// laid by the same computation as the model's, so a name covers exactly the
// days its lines make (over-year ranges, weeks and absolute ranges included);
// alone in a model that ignores the national list, they mark rest days and
// nothing else.
TDayNames NamesOfDays(const TCalendarModel& model, const QStringList& lines, const QStringList& names, int firstYear,
                      int lastYear, TDate first, TDate last)
{
    TDayNames result;
    result.Index.assign(static_cast<std::size_t>(last - first + 1), -1);
    if (std::all_of(names.begin(), names.end(), [](const QString& name) { return name.isEmpty(); }))
        return result;
    std::vector<THolidayEntry> entries(static_cast<std::size_t>(lines.size()));
    TDiscardedDiagnostics unreported;
    ParseHolidayLines(lines, entries, unreported);
    // The years laid below: an entry none of whose years is among them lays
    // nothing there and is left out.
    const int fromYear = std::max(FirstYear, firstYear - 1);
    const int toYear = std::min(LastYear, lastYear + 1);
    // The entries of each name, names in the order of their first line: one
    // pass with a hash of the names, so that many names cost no more than
    // many lines. Each name's entries form a chain through nextOfName.
    std::vector<std::int32_t> firstOfName;
    std::vector<std::int32_t> lastOfName;
    std::vector<std::int32_t> nextOfName(entries.size(), -1);
    QHash<QString, qsizetype> indexOfName;
    const std::size_t count = std::min(entries.size(), static_cast<std::size_t>(names.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const THolidayEntry& e = entries[i];
        const QString& name = names[static_cast<qsizetype>(i)];
        if (!e.IsSpecAvail || name.isEmpty())
            continue;
        auto it = indexOfName.constFind(name);
        if (it == indexOfName.constEnd()) {
            it = indexOfName.insert(name, result.Names.size());
            result.Names.append(name);
            firstOfName.push_back(-1);
            lastOfName.push_back(-1);
        }
        if (e.SYear > toYear || e.EYear + 1 < fromYear)
            continue;
        const auto k = static_cast<std::size_t>(it.value());
        if (lastOfName[k] < 0)
            firstOfName[k] = static_cast<std::int32_t>(i);
        else
            nextOfName[static_cast<std::size_t>(lastOfName[k])] = static_cast<std::int32_t>(i);
        lastOfName[k] = static_cast<std::int32_t>(i);
    }
    indexOfName.clear();
    if (result.Names.isEmpty())
        return result;
    // One scratch model for every name: only the cells a name marked are
    // cleared after it, and only the years laid are marked not computed.
    auto scratch = std::make_unique<TCalendarModel>();
    scratch->ResetForLoad();
    scratch->VernalDay = model.VernalDay;
    scratch->AutumnalDay = model.AutumnalDay;
    scratch->IgnoreNational = true;
    for (qsizetype k = 0; k < result.Names.size(); ++k) {
        std::int32_t i = firstOfName[static_cast<std::size_t>(k)];
        if (i < 0)
            continue;
        scratch->SpecialEntries.clear();
        for (; i >= 0; i = nextOfName[static_cast<std::size_t>(i)])
            scratch->SpecialEntries.push_back(entries[static_cast<std::size_t>(i)]);
        ComputeYears(*scratch, fromYear, toYear);
        for (TDate d = first; d <= last; ++d) {
            int& index = result.Index[static_cast<std::size_t>(d - first)];
            if (index < 0 && scratch->CellOf(d).IsHoliday)
                index = static_cast<int>(k);
        }
        scratch->ResetDayTable();
        for (int y = fromYear; y <= toYear; ++y)
            scratch->YearComputed[y] = false;
    }
    return result;
}

} // namespace

// The substitute rule gives the first day after a national holiday on a Sunday
// (from SubstituteHolidayStart) that is not itself a national holiday: so a
// day is one of its days when the national holidays right before it run back
// to such a Sunday.
bool IsSubstituteDay(const TCalendarModel& model, TDate date)
{
    if (model.CellOf(date).IsNational)
        return false;
    for (TDate d = date - 1; d >= FirstDate && d >= SubstituteHolidayStart && model.CellOf(d).IsNational; --d)
        if (WeekdayOf(d) == 1)
            return true;
    return false;
}

// 21 or 22 September between two national holidays (from 1986), and 4 May
// when not a Sunday (1986 to 2006).
bool IsInBetweenDay(const TCalendarModel& model, TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    if (ymd.Year < 1986 || model.CellOf(date).IsNational)
        return false;
    if (ymd.Month == 9 && (ymd.Day == 21 || ymd.Day == 22))
        return model.CellOf(date - 1).IsNational && model.CellOf(date + 1).IsNational;
    return ymd.Month == 5 && ymd.Day == 4 && ymd.Year <= 2006 && WeekdayOf(date) != 1;
}

std::vector<TNamedRestDay> NamedRestDays(TCalendarModel& model, const TDefinitionLines& lines, int firstYear,
                                         int lastYear, const TNamedRestDayOptions& options)
{
    const TDate first = SerialFromYmd(firstYear, 1, 1);
    const TDate last = SerialFromYmd(lastYear, 12, 31);
    // The years on either side hold the national holidays that the substitute
    // and in-between tests look at, and lay ranges that reach into the span.
    for (int y = std::max(FirstYear, firstYear - 1); y <= std::min(LastYear, lastYear + 1); ++y)
        if (!model.YearComputed[y])
            ComputeYear(model, y);

    const bool builtInRules = !model.IgnoreNational;
    const TDayNames national =
        builtInRules ? NamesOfDays(model, lines.HolidayLines, lines.HolidayNames, firstYear, lastYear, first, last)
                     : TDayNames{};
    const TDayNames special =
        NamesOfDays(model, lines.SpecialHolidayLines, lines.SpecialHolidayNames, firstYear, lastYear, first, last);
    auto nameOf = [first](const TDayNames& names, TDate d) -> QString {
        if (names.Names.isEmpty())
            return {};
        const int index = names.Index[static_cast<std::size_t>(d - first)];
        return index < 0 ? QString() : names.Names[index];
    };

    std::vector<TNamedRestDay> days;
    for (TDate d = first; d <= last; ++d) {
        const TDayCell& cell = model.CellOf(d);
        if (cell.IsWorkday) {
            if (options.IncludeWorking)
                days.push_back({d, TRestDayKind::Working, QStringLiteral("出勤日")});
            continue;
        }
        if (!cell.IsHoliday) {
            if (options.IncludeWeekly && IsWeeklyRestDay(model, d))
                days.push_back({d, TRestDayKind::Weekly, QStringLiteral("休日")});
            continue;
        }
        TNamedRestDay day{d, TRestDayKind::Rest, nameOf(national, d)};
        if (cell.IsNational)
            day.Kind = TRestDayKind::National;
        else if (builtInRules && IsSubstituteDay(model, d))
            day.Kind = TRestDayKind::Substitute;
        else if (builtInRules && IsInBetweenDay(model, d))
            day.Kind = TRestDayKind::InBetween;
        if (day.Name.isEmpty()) {
            if (day.Kind == TRestDayKind::Substitute)
                day.Name = QStringLiteral("振替休日");
            else if (day.Kind == TRestDayKind::InBetween)
                day.Name = QStringLiteral("国民の休日");
            else
                day.Name = nameOf(special, d);
        }
        if (day.Name.isEmpty())
            day.Name = QStringLiteral("休日");
        days.push_back(std::move(day));
    }
    return days;
}
