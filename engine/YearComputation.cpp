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

void MarkRange(TCalendarModel& model, bool asWorkingDay, bool asNational, TDate first, TDate last)
{
    // Marks past LastDate would be dropped one by one; stop there instead.
    if (last > LastDate)
        last = LastDate;
    for (TDate d = first; d <= last; ++d)
        MarkDay(model, asWorkingDay, asNational, d);
}

bool IsOverYearLastYearTail(const THolidayEntry& e, int year, const TCalendarModel& model)
{
    return e.IsSpecOverYear && e.SYear < year && year <= e.EYear + 1 && !model.YearComputed[year - 1];
}

// A month/day range (with or without pattern) repeated every year.
void ApplyYearlyRange(TCalendarModel& model, int year, const THolidayEntry& e, const TEntryDays& days,
                      bool asWorkingDay)
{
    const bool isPattern = e.IsSpecPattern;
    // Tail of the occurrence that started in the previous year, when that year
    // has not laid it yet.
    if (IsOverYearLastYearTail(e, year, model)) {
        TDate start;
        TDate end;
        if (SameDayInYear(days.Start, year - 1, start) && SameDayInYear(days.End, year, end)) {
            if (isPattern)
                ApplyWorkPattern(model, e, start, end); // whole occurrence, so the phase is kept
            else
                MarkRange(model, asWorkingDay, false, SerialFromYmd(year, 1, 1), end);
        }
    }
    if (year == e.EYear + 1)
        return; // no occurrence starts after EYear
    TDate start;
    TDate end;
    if (!SameDayInYear(days.Start, year, start) || !SameDayInYear(days.End, e.IsSpecOverYear ? year + 1 : year, end))
        return;
    if (isPattern)
        ApplyWorkPattern(model, e, start, end);
    else
        MarkRange(model, asWorkingDay, false, start, end);
}

// The seven days from the NinMonth-th Sunday of the entry's month.
void ApplyFillWeek(TCalendarModel& model, int year, const THolidayEntry& e, const TEntryDays& days,
                   bool asWorkingDay, bool asNational)
{
    const int month = days.Start.Month;
    if (IsOverYearLastYearTail(e, year, model)) {
        const int sunday = NthWeekdayOfMonth(year - 1, month, e.NinMonth, TWeekday::Sunday);
        if (sunday > 25) {
            // That week runs into January: its days from 1 January on.
            const TDate sundayDate = SerialFromYmd(year - 1, month, sunday);
            MarkRange(model, asWorkingDay, asNational, sundayDate + (32 - sunday), sundayDate + 6);
        }
    }
    if (year == e.EYear + 1)
        return;
    const TDate first = SerialFromYmd(year, month, NthWeekdayOfMonth(year, month, e.NinMonth, TWeekday::Sunday));
    MarkRange(model, asWorkingDay, asNational, first, first + 6);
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

void ApplySubstituteHolidays(TCalendarModel& model, int year)
{
    const TDate first = SerialFromYmd(year, 1, 1);
    const TDate last = SerialFromYmd(year, 12, 31);
    // Only Sundays give a substitute day, and a substitute day is never
    // national, so the Sundays alone are visited, in order.
    const auto SundayFrom = [](TDate d) { return d + (8 - WeekdayNumber(WeekdayOf(d))) % 7; }; // d itself when a Sunday
    for (TDate d = SundayFrom(std::max(first, SubstituteHolidayStart)); d <= last; d += 7) {
        if (!model.CellOf(d).IsNational)
            continue;
        // The first day after the Sunday that is no national holiday; the
        // search may run into the next year and stops at the end of the table.
        TDate e = d + 1;
        while (e <= LastDate && model.CellOf(e).IsNational)
            ++e;
        if (e <= LastDate)
            model.SetHoliday(TCalendarModel::DayIndex(e), false);
    }
}

// Lays one entry for one year (the entry is skipped when inactive or outside
// its years). Absolute entries lose IsSpecAvail once laid.
void ApplyHolidayEntry(TCalendarModel& model, int year, THolidayEntry& e, const TEntryDays& days, bool asWorkingDay,
                       bool asNational)
{
    if (!e.IsSpecAvail || year < e.SYear)
        return;
    if (year > e.EYear + (e.IsSpecOverYear ? 1 : 0))
        return;
    if (e.IsSpecADay) {
        MarkIfValid(model, asWorkingDay, asNational, year, days.Start.Month, days.Start.Day);
    } else if (e.IsSpecDayOfWeek) {
        const int month = days.Start.Month;
        MarkDay(model, asWorkingDay, asNational,
                SerialFromYmd(year, month, NthWeekdayOfMonth(year, month, e.NinMonth, WeekdayFromNumber(e.DayWeek))));
    } else if (e.IsSpecSyunbun) {
        MarkIfValid(model, asWorkingDay, asNational, year, 3, model.VernalDay[year]);
    } else if (e.IsSpecSyuubun) {
        MarkIfValid(model, asWorkingDay, asNational, year, 9, model.AutumnalDay[year]);
    } else if (e.IsSpecFromTo && e.IsSpecAbsolute) {
        MarkRange(model, asWorkingDay, false, e.SDate, e.EDate);
        e.IsSpecAvail = false; // laid once, by whichever of its years is computed first
    } else if (e.IsSpecFromTo) {
        ApplyYearlyRange(model, year, e, days, asWorkingDay);
    } else if (e.IsSpecFillWeek) {
        ApplyFillWeek(model, year, e, days, asWorkingDay, asNational);
    } else if (e.IsSpecPattern && e.IsSpecAbsolute) {
        ApplyWorkPattern(model, e, e.SDate, e.EDate);
        e.IsSpecAvail = false;
    } else if (e.IsSpecPattern) {
        ApplyYearlyRange(model, year, e, days, asWorkingDay);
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
            const std::uint64_t kinds = (std::uint64_t{e.IsSpecAbsolute} << 0) | (std::uint64_t{e.IsSpecOverYear} << 1) |
                                        (std::uint64_t{e.IsSpecADay} << 2) | (std::uint64_t{e.IsSpecFromTo} << 3) |
                                        (std::uint64_t{e.IsSpecDayOfWeek} << 4) | (std::uint64_t{e.IsSpecFillWeek} << 5) |
                                        (std::uint64_t{e.IsSpecPattern} << 6) | (std::uint64_t{e.IsSpecSyunbun} << 7) |
                                        (std::uint64_t{e.IsSpecSyuubun} << 8);
            std::uint64_t pattern[2] = {0, 0};
            std::memcpy(pattern, e.Pattern.data(), e.Pattern.size()); // 10 bytes
            return TKey{std::uint64_t{e.SYear} | std::uint64_t{e.EYear} << 16 | std::uint64_t{e.NinMonth} << 32 |
                            std::uint64_t{e.DayWeek} << 40 | kinds << 48,
                        static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.SDate.Serial())) |
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.EDate.Serial())) << 32,
                        pattern[0], pattern[1]};
        };
        std::unordered_map<TKey, std::uint32_t, TKeyHash> firstOf;
        std::vector<std::int32_t> lastOfGroup; // per distinct entry, the last member of its group
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const THolidayEntry& e = entries[i];
            if (!e.IsSpecAvail)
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
    }

    // Lays the distinct entries for one year as ApplyHolidayEntry lays each.
    void Apply(TCalendarModel& model, int year, bool asWorkingDay, bool asNational)
    {
        for (std::size_t n = 0; n < m_distinct.size(); ++n) {
            const std::uint32_t first = m_distinct[n];
            THolidayEntry& e = m_entries[first];
            const bool wasAvail = e.IsSpecAvail;
            ApplyHolidayEntry(model, year, e, m_days[n], asWorkingDay, asNational);
            // An absolute entry laid now was laid for every equal entry too.
            if (wasAvail && !e.IsSpecAvail && !m_nextSame.empty())
                for (std::int32_t k = m_nextSame[first]; k != -1; k = m_nextSame[static_cast<std::size_t>(k)])
                    m_entries[static_cast<std::size_t>(k)].IsSpecAvail = false;
        }
    }

private:
    std::vector<THolidayEntry>& m_entries;
    std::vector<std::uint32_t> m_distinct; // the first entry of each group of equal ones, in list order
    std::vector<TEntryDays> m_days;         // the month and day of each distinct entry's dates
    std::vector<std::int32_t> m_nextSame;  // next entry equal to this one, -1 ends; empty when none repeat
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
    std::size_t i = 0;
    TDate d = firstDay;
    while (d <= lastDay && d <= LastDate) {
        const int v = entry.Pattern[i];
        if (v == 0)
            return; // a pattern without a first count lays nothing (and never loops)
        for (int k = 0; k < std::abs(v) && d <= lastDay; ++k, ++d)
            MarkDay(model, v < 0, false, d);
        ++i;
        if (i == entry.Pattern.size() || entry.Pattern[i] == 0)
            i = 0;
    }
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

// The three lists, each reduced to its distinct entries once for all the
// years computed together.
struct TYearPlan {
    explicit TYearPlan(TCalendarModel& model)
        : National(model.NationalEntries)
        , Special(model.SpecialEntries)
        , Working(model.WorkingEntries)
    {
    }
    TDistinctEntries National;
    TDistinctEntries Special;
    TDistinctEntries Working;
};

void ComputeYearWith(TCalendarModel& model, int year, TYearPlan& plan)
{
    if (!model.IgnoreNational) {
        plan.National.Apply(model, year, false, true);
        ApplyBuiltInRules(model, year);
    }
    plan.Special.Apply(model, year, false, false);
    plan.Working.Apply(model, year, true, false);
    model.YearComputed[year] = true;
}

} // namespace

void ComputeYear(TCalendarModel& model, int year)
{
    TYearPlan plan(model);
    ComputeYearWith(model, year, plan);
}

void ComputeYears(TCalendarModel& model, int firstYear, int lastYear)
{
    std::optional<TYearPlan> plan;
    for (int year = firstYear; year <= lastYear; ++year) {
        if (model.YearComputed[year])
            continue;
        if (!plan)
            plan.emplace(model);
        ComputeYearWith(model, year, *plan);
    }
}
