#include "NamedRestDays.h"

#include "DiscardedDiagnostics.h"
#include "HolidayLineParser.h"
#include "RestDayQueries.h"
#include "YearComputation.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// For each day of [first, last]: the name that labels it, as the index of the
// line in names that gives it (a name of several lines is given by its first
// active line), or -1.
struct TDayNames {
    const TNamePack* Names = nullptr;
    std::vector<std::int32_t> Index;

    QString Of(TDate first, TDate d) const
    {
        if (!Names)
            return {};
        const std::int32_t line = Index[static_cast<std::size_t>(d - first)];
        return line < 0 ? QString() : Names->At(line).toString();
    }
};

// Line i of lines alone, parsed afresh (the model's own absolute entries go
// inactive once laid).
THolidayEntry ParsedEntry(const QStringList& lines, qsizetype i)
{
    std::vector<THolidayEntry> entry(1);
    TDiscardedDiagnostics unreported;
    ParseHolidayLines(QStringList{lines.at(i)}, entry, unreported);
    return entry.front();
}

// Lays the named lines of one list, a name at a time, into a model of their
// own and records which days each name's lines make rest days. The lines are
// laid by the same computation as the model's, so a name covers exactly the
// days its lines make (over-year ranges, weeks and absolute ranges included);
// alone in a model that ignores the national list, they mark rest days and
// nothing else. Besides the days, only a few integers per named line are
// kept: each line is parsed once to sort the lines by name and once more when
// its name is laid, so that a hundred thousand names cost neither a hundred
// thousand entries nor strings.
TDayNames NamesOfDays(const TCalendarModel& model, const QStringList& lines, const TNamePack& names, int firstYear,
                      int lastYear, TDate first, TDate last)
{
    TDayNames result;
    result.Index.assign(static_cast<std::size_t>(last - first + 1), -1);
    if (names.IsEmpty())
        return result;
    result.Names = &names;
    // The years laid below: an entry none of whose years is among them lays
    // nothing there and is not laid.
    const int fromYear = std::max(FirstYear, firstYear - 1);
    const int toYear = std::min(LastYear, lastYear + 1);
    // The active named lines, each with whether it reaches the years laid.
    constexpr std::uint32_t kLaid = 0x8000'0000u;
    std::vector<std::uint32_t> named;
    const qsizetype count = std::min(lines.size(), names.Size());
    for (qsizetype i = 0; i < count; ++i) {
        if (names.At(i).isEmpty())
            continue;
        const THolidayEntry e = ParsedEntry(lines, i);
        if (!e.IsSpecAvail)
            continue;
        const bool laid = e.SYear <= toYear && e.EYear + 1 >= fromYear;
        named.push_back(static_cast<std::uint32_t>(i) | (laid ? kLaid : 0));
    }
    // Grouped by name, each name's lines in file order; the names are laid in
    // the order of their first active line, and where several lay a day the
    // first of them names it.
    const auto lineOf = [](std::uint32_t v) { return static_cast<qsizetype>(v & ~kLaid); };
    std::stable_sort(named.begin(), named.end(), [&](std::uint32_t a, std::uint32_t b) {
        return names.At(lineOf(a)) < names.At(lineOf(b));
    });
    std::vector<std::uint32_t> groupStarts; // where each name's lines begin in named
    for (std::size_t j = 0; j < named.size(); ++j)
        if (j == 0 || names.At(lineOf(named[j])) != names.At(lineOf(named[j - 1])))
            groupStarts.push_back(static_cast<std::uint32_t>(j));
    std::sort(groupStarts.begin(), groupStarts.end(),
              [&](std::uint32_t a, std::uint32_t b) { return lineOf(named[a]) < lineOf(named[b]); });
    // One scratch model for every name: only the cells a name marked are
    // cleared after it, and only the years laid are marked not computed.
    auto scratch = std::make_unique<TCalendarModel>();
    scratch->ResetForLoad();
    scratch->VernalDay = model.VernalDay;
    scratch->AutumnalDay = model.AutumnalDay;
    scratch->IgnoreNational = true;
    for (const std::uint32_t start : groupStarts) {
        const qsizetype nameLine = lineOf(named[start]);
        scratch->SpecialEntries.clear();
        for (std::size_t j = start; j < named.size() && names.At(lineOf(named[j])) == names.At(nameLine); ++j)
            if (named[j] & kLaid)
                scratch->SpecialEntries.push_back(ParsedEntry(lines, lineOf(named[j])));
        if (scratch->SpecialEntries.empty())
            continue;
        ComputeYears(*scratch, fromYear, toYear);
        for (TDate d = first; d <= last; ++d) {
            std::int32_t& index = result.Index[static_cast<std::size_t>(d - first)];
            if (index < 0 && scratch->CellOf(d).IsHoliday)
                index = static_cast<std::int32_t>(nameLine);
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
        if (WeekdayOf(d) == TWeekday::Sunday)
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
    return ymd.Month == 5 && ymd.Day == 4 && ymd.Year <= 2006 && WeekdayOf(date) != TWeekday::Sunday;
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
    auto nameOf = [first](const TDayNames& names, TDate d) { return names.Of(first, d); };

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
