#include "YearComputation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

// The month and day of an entry's two dates, which every year of a
// computation reads: found once per entry, not once per entry and year.
struct TEntryDays {
    explicit TEntryDays(const THolidayEntry& e)
        : Start(YmdFromSerial(e.SDate))
        , End(YmdFromSerial(e.EDate))
    {
    }
    TYmd Start;
    TYmd End;
};

// The day with the month and day of `source` in `year`; false when that day
// does not exist (29 February in a common year), and the occurrence is skipped.
bool SameDayInYear(const TYmd& source, int year, TDate& out)
{
    return TryMakeDate(year, source.Month, source.Day, out);
}

// Day of month of the nth (1..4) given weekday of year/month: 1..28.
int NthWeekdayOfMonth(int year, int month, int n, TWeekday weekday)
{
    const int firstWeekday = WeekdayNumber(WeekdayOf(SerialFromYmd(year, month, 1)));
    return 1 + (WeekdayNumber(weekday) - firstWeekday + 7) % 7 + 7 * (n - 1);
}

// The days a year's computation may mark: its own, 1 January .. 31 December.
// What an occurrence that begins in one year lays into the next, that next
// year lays itself, so that the cells of a year are the same whichever years
// were computed before it.
struct TYearWindow {
    explicit TYearWindow(int year)
        : TYearWindow(year, year)
    {
    }
    TYearWindow(int firstYear, int lastYear)
        : First(SerialFromYmd(firstYear, 1, 1))
        , Last(SerialFromYmd(lastYear, 12, 31))
    {
    }
    TDate First;
    TDate Last;
};

void MarkRange(TCalendarModel& model, bool asWorkingDay, bool asNational, TDate first, TDate last,
               const TYearWindow& window)
{
    first = std::max(first, window.First);
    last = std::min(last, window.Last);
    for (TDate d = first; d <= last; ++d)
        MarkDay(model, asWorkingDay, asNational, d);
}

// Lays the pattern of the entry from firstDay (its first count) to lastDay,
// both inclusive, marking only the days of window: the phase is that of the
// whole occurrence.
void ApplyWorkPatternWithin(TCalendarModel& model, const THolidayEntry& entry, TDate firstDay, TDate lastDay,
                            TDate windowFirst, TDate windowLast)
{
    std::size_t i = 0;
    TDate d = firstDay;
    lastDay = std::min(lastDay, windowLast);
    while (d <= lastDay) {
        const int v = entry.Pattern[i];
        if (v == 0)
            return; // a pattern without a first count lays nothing (and never loops)
        const int run = std::abs(v);
        if (d + run <= windowFirst) {
            d = d + run; // wholly before the window: nothing to mark
        } else {
            for (int k = 0; k < run && d <= lastDay; ++k, ++d)
                if (d >= windowFirst)
                    MarkDay(model, v < 0, false, d);
        }
        ++i;
        if (i == entry.Pattern.size() || entry.Pattern[i] == 0)
            i = 0;
    }
}

// An occurrence that began in the year before reaches into this one.
bool IsOverYearLastYearTail(const THolidayEntry& e, int year)
{
    return e.CrossesYearEnd && e.SYear < year && year <= e.EYear + 1;
}

// A month/day range (with or without pattern) repeated every year.
void ApplyYearlyRange(TCalendarModel& model, int year, const THolidayEntry& e, const TEntryDays& days,
                      bool asWorkingDay, const TYearWindow& window)
{
    const bool isPattern = e.Kind == TRuleKind::YearlyPattern;
    // Tail of the occurrence that started in the previous year.
    if (IsOverYearLastYearTail(e, year)) {
        TDate start;
        TDate end;
        if (SameDayInYear(days.Start, year - 1, start) && SameDayInYear(days.End, year, end)) {
            if (isPattern)
                ApplyWorkPatternWithin(model, e, start, end, window.First, window.Last); // the phase of the whole
            else
                MarkRange(model, asWorkingDay, false, start, end, window);
        }
    }
    if (year == e.EYear + 1)
        return; // no occurrence starts after EYear
    TDate start;
    TDate end;
    if (!SameDayInYear(days.Start, year, start) || !SameDayInYear(days.End, e.CrossesYearEnd ? year + 1 : year, end))
        return;
    if (isPattern)
        ApplyWorkPatternWithin(model, e, start, end, window.First, window.Last);
    else
        MarkRange(model, asWorkingDay, false, start, end, window);
}

// The seven days from the NinMonth-th Sunday of the entry's month.
void ApplyFillWeek(TCalendarModel& model, int year, const THolidayEntry& e, const TEntryDays& days,
                   bool asWorkingDay, bool asNational, const TYearWindow& window)
{
    const int month = days.Start.Month;
    if (IsOverYearLastYearTail(e, year)) {
        // The week of the year before may run into January: its days from 1 January on.
        const TDate sundayDate =
            SerialFromYmd(year - 1, month, NthWeekdayOfMonth(year - 1, month, e.NinMonth, TWeekday::Sunday));
        MarkRange(model, asWorkingDay, asNational, sundayDate, sundayDate + 6, window);
    }
    if (year == e.EYear + 1)
        return;
    const TDate first = SerialFromYmd(year, month, NthWeekdayOfMonth(year, month, e.NinMonth, TWeekday::Sunday));
    MarkRange(model, asWorkingDay, asNational, first, first + 6, window);
}

void MarkIfValid(TCalendarModel& model, bool asWorkingDay, bool asNational, int year, int month, int day)
{
    TDate date;
    if (TryMakeDate(year, month, day, date))
        MarkDay(model, asWorkingDay, asNational, date);
}

bool IsNationalDay(const TCalendarModel& model, int year, int month, int day)
{
    return model.CellOf(SerialFromYmd(year, month, day)).IsNational;
}

// The substitute days of one year: for a national holiday on a Sunday (from
// SubstituteHolidayStart), the first day after it that is no national
// holiday. year's national holidays must be laid, and those of the last week
// of the year before (a Sunday there whose run of national holidays reaches
// 31 December gives its substitute day in this year; a run from this year's
// last Sunday into the next year gives it there, when that year is computed).
void ApplySubstituteHolidays(TCalendarModel& model, int year)
{
    const TYearWindow window(year);
    const auto national = [&](TDate d) { return model.CellOf(d).IsNational; };
    const auto substituteFrom = [&](TDate sunday) {
        TDate e = sunday + 1;
        while (e <= window.Last && national(e))
            ++e;
        if (e <= window.Last)
            model.SetHoliday(TCalendarModel::DayIndex(e), false);
    };
    if (year > FirstYear) {
        const TDate december31 = window.First - 1;
        const TDate lastSunday = december31 - (WeekdayNumber(WeekdayOf(december31)) - 1);
        bool reaches = lastSunday >= SubstituteHolidayStart;
        for (TDate d = lastSunday; reaches && d <= december31; ++d)
            reaches = national(d);
        if (reaches)
            substituteFrom(lastSunday);
    }
    // Only Sundays give a substitute day, and a substitute day is never
    // national, so the Sundays alone are visited, in order.
    const auto SundayFrom = [](TDate d) { return d + (8 - WeekdayNumber(WeekdayOf(d))) % 7; }; // d itself when a Sunday
    for (TDate d = SundayFrom(std::max(window.First, SubstituteHolidayStart)); d <= window.Last; d += 7)
        if (national(d))
            substituteFrom(d);
}

// Lays one entry for one year (the entry is skipped when inactive or outside
// its years). Absolute entries become inactive once laid.
void ApplyHolidayEntry(TCalendarModel& model, int year, THolidayEntry& e, const TEntryDays& days, bool asWorkingDay,
                       bool asNational, const TYearWindow& window)
{
    if (!e.IsActive || year < e.SYear)
        return;
    if (year > e.EYear + (e.CrossesYearEnd ? 1 : 0))
        return;
    switch (e.Kind) {
    case TRuleKind::YearlyDay:
        MarkIfValid(model, asWorkingDay, asNational, year, days.Start.Month, days.Start.Day);
        break;
    case TRuleKind::NthWeekday: {
        const int month = days.Start.Month;
        MarkDay(model, asWorkingDay, asNational,
                SerialFromYmd(year, month, NthWeekdayOfMonth(year, month, e.NinMonth, e.DayWeek)));
        break;
    }
    case TRuleKind::VernalEquinox:
        MarkIfValid(model, asWorkingDay, asNational, year, 3, model.VernalDay[year]);
        break;
    case TRuleKind::AutumnalEquinox:
        MarkIfValid(model, asWorkingDay, asNational, year, 9, model.AutumnalDay[year]);
        break;
    case TRuleKind::AbsoluteRange:
        // Laid whole, once, by whichever of its years is computed first: its
        // days are the same whatever else a year lays (marks are only ever set).
        MarkRange(model, asWorkingDay, false, e.SDate, e.EDate, TYearWindow(FirstYear, LastYear));
        e.IsActive = false;
        break;
    case TRuleKind::YearlyRange:
    case TRuleKind::YearlyPattern:
        ApplyYearlyRange(model, year, e, days, asWorkingDay, window);
        break;
    case TRuleKind::NthWeek:
        ApplyFillWeek(model, year, e, days, asWorkingDay, asNational, window);
        break;
    case TRuleKind::AbsolutePattern:
        ApplyWorkPattern(model, e, e.SDate, e.EDate);
        e.IsActive = false;
        break;
    }
}

// The distinct active entries of one list. Marks are only ever set, so an
// entry equal to an earlier one lays nothing new: a list of many equal lines
// costs one entry per year, not one per line.
class TDistinctEntries {
public:
    explicit TDistinctEntries(std::vector<THolidayEntry>& entries)
        : m_entries(entries)
    {
        // Fields that decide what an entry lays, packed for hashing.
        using TKey = std::array<std::uint64_t, 4>;
        struct TKeyHash {
            std::size_t operator()(const TKey& k) const
            {
                std::uint64_t h = 0x9E3779B97F4A7C15ULL;
                for (std::uint64_t w : k)
                    h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
                return static_cast<std::size_t>(h ^ (h >> 32));
            }
        };
        auto keyOf = [](const THolidayEntry& e) {
            const std::uint64_t kinds = static_cast<std::uint64_t>(e.Kind) | std::uint64_t{e.CrossesYearEnd} << 4;
            std::uint64_t pattern[2] = {0, 0};
            std::memcpy(pattern, e.Pattern.data(), e.Pattern.size()); // 10 bytes
            return TKey{std::uint64_t{e.SYear} | std::uint64_t{e.EYear} << 16 | std::uint64_t{e.NinMonth} << 32 |
                            std::uint64_t{static_cast<std::uint8_t>(e.DayWeek)} << 40 | kinds << 48,
                        static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.SDate.Serial())) |
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.EDate.Serial())) << 32,
                        pattern[0], pattern[1]};
        };
        std::unordered_map<TKey, std::uint32_t, TKeyHash> firstOf;
        std::vector<std::int32_t> lastOfGroup; // per distinct entry, the last member of its group
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const THolidayEntry& e = entries[i];
            if (!e.IsActive)
                continue;
            const auto [it, isNew] = firstOf.try_emplace(keyOf(e), static_cast<std::uint32_t>(m_distinct.size()));
            if (isNew) {
                m_distinct.push_back(static_cast<std::uint32_t>(i));
                m_days.emplace_back(e);
                lastOfGroup.push_back(static_cast<std::int32_t>(i));
                continue;
            }
            if (m_nextSame.empty())
                m_nextSame.assign(entries.size(), -1);
            auto& last = lastOfGroup[it->second];
            m_nextSame[static_cast<std::size_t>(last)] = static_cast<std::int32_t>(i);
            last = static_cast<std::int32_t>(i);
        }
        m_data = entries.data();
        m_size = entries.size();
        if (m_distinct.size() >= kIndexedFrom)
            BuildYearIndex();
    }

    // Lays the distinct entries for one year as ApplyHolidayEntry lays each.
    // Marks are only ever set, so the order of the entries changes nothing.
    void Apply(TCalendarModel& model, int year, bool asWorkingDay, bool asNational)
    {
        const TYearWindow window(year);
        const auto apply = [&](std::uint32_t n) {
            const std::uint32_t first = m_distinct[n];
            THolidayEntry& e = m_entries[first];
            const bool wasActive = e.IsActive;
            ApplyHolidayEntry(model, year, e, m_days[n], asWorkingDay, asNational, window);
            // An absolute entry laid now was laid for every equal entry too.
            if (wasActive && !e.IsActive && !m_nextSame.empty())
                for (std::int32_t k = m_nextSame[first]; k != -1; k = m_nextSame[static_cast<std::size_t>(k)])
                    m_entries[static_cast<std::size_t>(k)].IsActive = false;
        };
        if (m_nodeStart.empty()) {
            for (std::uint32_t n = 0; n < m_distinct.size(); ++n)
                apply(n);
            return;
        }
        // The nodes on the way from the year's leaf to the root hold exactly
        // the entries whose years include this one.
        for (std::size_t node = static_cast<std::size_t>(year - FirstYear) + kLeaves; node >= 1; node /= 2)
            for (std::uint32_t k = m_nodeStart[node]; k < m_nodeStart[node + 1]; ++k)
                apply(m_nodeEntries[k]);
    }

    // Whether the list this was made from still has the storage and length it had then.
    bool IsFor(const std::vector<THolidayEntry>& entries) const
    {
        return &entries == &m_entries && entries.data() == m_data && entries.size() == m_size;
    }

private:
    // Leaves of the tree of years: one per year FirstYear .. LastYear.
    static constexpr std::size_t kLeaves = 2048;
    static_assert(kLeaves >= static_cast<std::size_t>(YearCount));
    // Below this many distinct entries every year visits them all: cheaper
    // than building the tree, and still a bounded cost per year.
    static constexpr std::size_t kIndexedFrom = 64;

    // Files each distinct entry under the nodes of a segment tree over the
    // years that together cover exactly the years it can lay days in (SYear ..
    // EYear, one more for an occurrence over the year end), so that a year
    // visits only the entries that touch it: the cost of a year is linear in
    // those, not in the whole list.
    void BuildYearIndex()
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> filed; // node, distinct entry
        for (std::uint32_t n = 0; n < m_distinct.size(); ++n) {
            const THolidayEntry& e = m_entries[m_distinct[n]];
            const int from = std::max(static_cast<int>(e.SYear), FirstYear);
            const int to = std::min(static_cast<int>(e.EYear) + (e.CrossesYearEnd ? 1 : 0), LastYear);
            if (from > to)
                continue; // never lays a day
            std::size_t lo = static_cast<std::size_t>(from - FirstYear) + kLeaves;
            std::size_t hi = static_cast<std::size_t>(to - FirstYear) + kLeaves + 1; // exclusive
            for (; lo < hi; lo /= 2, hi /= 2) {
                if (lo & 1)
                    filed.emplace_back(static_cast<std::uint32_t>(lo++), n);
                if (hi & 1)
                    filed.emplace_back(static_cast<std::uint32_t>(--hi), n);
            }
        }
        m_nodeStart.assign(2 * kLeaves + 1, 0);
        for (const auto& [node, n] : filed)
            ++m_nodeStart[node + 1];
        for (std::size_t i = 1; i < m_nodeStart.size(); ++i)
            m_nodeStart[i] += m_nodeStart[i - 1];
        m_nodeEntries.resize(filed.size());
        std::vector<std::uint32_t> next(m_nodeStart.begin(), m_nodeStart.end() - 1);
        for (const auto& [node, n] : filed)
            m_nodeEntries[next[node]++] = n;
    }

    std::vector<THolidayEntry>& m_entries;
    std::vector<std::uint32_t> m_distinct; // the first entry of each group of equal ones, in list order
    std::vector<TEntryDays> m_days;         // the month and day of each distinct entry's dates
    std::vector<std::int32_t> m_nextSame;  // next entry equal to this one, -1 ends; empty when none repeat
    const THolidayEntry* m_data = nullptr; // the list's storage and length when this was made
    std::size_t m_size = 0;
    // The segment tree (BuildYearIndex): node i's distinct entries are
    // m_nodeEntries[m_nodeStart[i] .. m_nodeStart[i + 1]); empty below kIndexedFrom.
    std::vector<std::uint32_t> m_nodeStart;
    std::vector<std::uint32_t> m_nodeEntries;
};

} // namespace

void MarkDay(TCalendarModel& model, bool asWorkingDay, bool asNational, TDate date)
{
    if (date < FirstDate || date > LastDate)
        return;
    const int index = TCalendarModel::DayIndex(date);
    if (asWorkingDay)
        model.SetWorkday(index);
    else
        model.SetHoliday(index, asNational);
}

void ApplyWorkPattern(TCalendarModel& model, const THolidayEntry& entry, TDate firstDay, TDate lastDay)
{
    ApplyWorkPatternWithin(model, entry, firstDay, lastDay, firstDay, LastDate);
}

namespace {

// The built-in rules of the Japanese calendar, after the national list.
void ApplyBuiltInRules(TCalendarModel& model, int year)
{
    if (year >= 1973)
        ApplySubstituteHolidays(model, year);
    if (year >= 1986) {
        if (year <= 2006) {
            const TDate may4 = SerialFromYmd(year, 5, 4);
            if (WeekdayOf(may4) != TWeekday::Sunday)
                MarkDay(model, false, false, may4);
        }
        // Only national holidays make a day lie between two of them.
        if (IsNationalDay(model, year, 9, 20) && IsNationalDay(model, year, 9, 22))
            MarkDay(model, false, false, SerialFromYmd(year, 9, 21));
        if (IsNationalDay(model, year, 9, 21) && IsNationalDay(model, year, 9, 23))
            MarkDay(model, false, false, SerialFromYmd(year, 9, 22));
    }
}

} // namespace

// The three lists, each reduced to its distinct entries and filed by year
// once for every year computed until the next reset; and the years whose
// national holidays were laid ahead, for the substitute days of the year after.
class TYearPlan {
public:
    explicit TYearPlan(TCalendarModel& model)
        : National(model.NationalEntries)
        , Special(model.SpecialEntries)
        , Working(model.WorkingEntries)
    {
    }
    bool IsFor(const TCalendarModel& model) const
    {
        return National.IsFor(model.NationalEntries) && Special.IsFor(model.SpecialEntries) &&
               Working.IsFor(model.WorkingEntries);
    }
    TDistinctEntries National;
    TDistinctEntries Special;
    TDistinctEntries Working;
    TYearArray<bool> NationalLaid; // the national list of that year is in the cells
};

void TYearPlanRelease::operator()(TYearPlan* plan) const
{
    delete plan;
}

namespace {

TYearPlan& PlanOf(TCalendarModel& model)
{
    if (!model.YearPlan() || !model.YearPlan()->IsFor(model))
        model.KeepYearPlan(std::unique_ptr<TYearPlan, TYearPlanRelease>(new TYearPlan(model)));
    return *model.YearPlan();
}

void LayNational(TCalendarModel& model, int year, TYearPlan& plan)
{
    if (plan.NationalLaid[year])
        return;
    plan.National.Apply(model, year, false, true);
    plan.NationalLaid[year] = true;
}

// Every day of a year follows from the rules alone, whichever years were
// computed before: the year lays only its own days (with what occurrences of
// the year before reach into it), and the substitute days it owes to the last
// week of the year before come from that year's national holidays, laid here
// when that year is not computed yet (marks are only ever set, so laying them
// again later changes nothing).
void ComputeYearWith(TCalendarModel& model, int year, TYearPlan& plan)
{
    if (!model.IgnoreNational) {
        LayNational(model, year, plan);
        if (year > FirstYear && year >= 1974 && !model.YearComputed[year - 1])
            LayNational(model, year - 1, plan);
        ApplyBuiltInRules(model, year);
    }
    plan.Special.Apply(model, year, false, false);
    plan.Working.Apply(model, year, true, false);
    model.YearComputed[year] = true;
}

} // namespace

void ComputeYear(TCalendarModel& model, int year)
{
    ComputeYearWith(model, year, PlanOf(model));
}

void ComputeYears(TCalendarModel& model, int firstYear, int lastYear)
{
    TYearPlan* plan = nullptr;
    for (int year = firstYear; year <= lastYear; ++year) {
        if (model.YearComputed[year])
            continue;
        if (!plan)
            plan = &PlanOf(model);
        ComputeYearWith(model, year, *plan);
    }
}
