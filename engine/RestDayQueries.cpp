#include "RestDayQueries.h"

#include "YearComputation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

bool IsWeeklyRestDay(const TCalendarModel& model, TDate date)
{
    const int head = model.WeekdayHeads[static_cast<std::size_t>(WeekdayNumber(WeekdayOf(date)))];
    if (head <= 0)
        return head == 0; // -1: never; 0: every week
    const int week = WeekOfMonth(YmdFromSerial(date).Day);
    for (int i = head; i != -1; i = model.WeeklyEntries[static_cast<std::size_t>(i)].Next) {
        const TDayofWeekEntry& e = model.WeeklyEntries[static_cast<std::size_t>(i)];
        if (date >= e.SDate && date <= e.EDate && (e.NinMonth == 0 || e.NinMonth == week))
            return true;
    }
    return false;
}

namespace {

// The rest-day answer of a day whose year is computed.
bool IsRestDayComputed(const TCalendarModel& model, TDate date)
{
    const TDayCell& cell = model.CellOf(date);
    if (cell.IsWorkday)
        return false;
    if (IsWeeklyRestDay(model, date))
        return true;
    return cell.IsHoliday;
}

// Days[j] is 1 when the weekday of day j of a year starting on a Sunday rests
// every week; offset by a year's first weekday it lines up with that year.
struct TEveryWeek {
    std::array<std::uint8_t, 366 + 7> Days{};
    explicit TEveryWeek(const TCalendarModel& model)
    {
        for (std::size_t j = 0; j < Days.size(); ++j)
            Days[j] = model.WeekdayHeads[j % 7 + 1] == 0 ? 1 : 0;
    }
};

// The days the weekly chains cover, per weekday and week number (0 = every
// week, 1..5 = the nth such weekday of the month; the parser gives 1..4 only,
// and a larger number matches no day): the union of the entries'
// periods as disjoint spans in ascending order. A day is a weekly rest day by
// a chain when a span of week number 0 or of its own week number holds it, so
// a year is laid from the few spans that reach into it, however long the
// chains are and in whatever order their entries lie in memory.
struct TWeeklySpans {
    struct TSpan {
        TDate First;
        TDate Last;
    };
    std::array<std::array<std::vector<TSpan>, 6>, 8> Spans; // [weekday 1..7][week number 0..5]
    bool IsAny = false;

    explicit TWeeklySpans(const TCalendarModel& model)
    {
        for (std::size_t w = 1; w <= 7; ++w) {
            for (int k = model.WeekdayHeads[w]; k > 0; k = model.WeeklyEntries[static_cast<std::size_t>(k)].Next) {
                const TDayofWeekEntry& e = model.WeeklyEntries[static_cast<std::size_t>(k)];
                if (e.NinMonth <= 5) {
                    Spans[w][e.NinMonth].push_back({e.SDate, e.EDate});
                    IsAny = true;
                }
            }
            for (auto& spans : Spans[w]) {
                std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.First < b.First; });
                std::size_t merged = 0;
                for (const TSpan& span : spans) {
                    if (merged > 0 && span.First <= spans[merged - 1].Last + 1)
                        spans[merged - 1].Last = std::max(spans[merged - 1].Last, span.Last);
                    else
                        spans[merged++] = span;
                }
                spans.resize(merged);
            }
        }
    }
};

// Stores the final classification of every day of a computed year in one
// pass over its cells; weekdays with a chain of weekly rules are then laid
// span by span, seven days apart.
void BuildYearTotals(TCalendarModel& model, int year, const TEveryWeek& everyWeek, const TWeeklySpans& weeklySpans)
{
    const int firstIndex = TRestDayTotals::YearStartIndex(year);
    const int dayCount = TRestDayTotals::YearStartIndex(year + 1) - firstIndex; // 365 or 366
    const TDate firstDate = FirstDate + firstIndex;
    const TDate lastDate = firstDate + dayCount - 1;
    const int firstWeekday = WeekdayNumber(WeekdayOf(firstDate));
    const std::uint8_t* weekly = everyWeek.Days.data() + (firstWeekday - 1);
    std::array<std::uint8_t, 366> rest{};
    const TDayCell* cells = &model.Cell(firstIndex);
    auto classify = [&](int day) {
        const TDayCell cell = cells[day];
        rest[static_cast<std::size_t>(day)] =
            static_cast<std::uint8_t>((static_cast<unsigned>(cell.IsHoliday) | weekly[day]) & !cell.IsWorkday);
    };
    // Most days carry no flag: eight cells (24 bytes) at a time, a run of
    // unmarked days takes the every-week pattern as it is.
    static_assert(sizeof(TDayCell) == 3);
    int day = 0;
    for (; day + 8 <= dayCount; day += 8) {
        std::uint64_t words[3];
        std::memcpy(words, cells + day, sizeof words);
        if ((words[0] | words[1] | words[2]) == 0)
            std::memcpy(rest.data() + day, weekly + day, 8);
        else
            for (int k = day; k < day + 8; ++k)
                classify(k);
    }
    for (; day < dayCount; ++day)
        classify(day);
    if (weeklySpans.IsAny) {
        std::array<int, 13> monthStart{}; // day of the year (0-based) of the 1st of each month; [12] = dayCount
        for (int m = 1; m <= 12; ++m)
            monthStart[static_cast<std::size_t>(m)] =
                monthStart[static_cast<std::size_t>(m - 1)] + DaysInMonth(year, m);
        auto lay = [&](int i) {
            if (!cells[i].IsWorkday)
                rest[static_cast<std::size_t>(i)] = 1;
        };
        for (int w = 1; w <= 7; ++w) {
            if (model.WeekdayHeads[static_cast<std::size_t>(w)] <= 0)
                continue;
            for (std::size_t n = 0; n <= 5; ++n) {
                const auto& spans = weeklySpans.Spans[static_cast<std::size_t>(w)][n];
                // Spans are disjoint and ascending: the first that ends in or after this year.
                auto span = std::lower_bound(spans.begin(), spans.end(), firstDate,
                                             [](const TWeeklySpans::TSpan& s, TDate d) { return s.Last < d; });
                for (; span != spans.end() && span->First <= lastDate; ++span) {
                    const int lo = std::max(span->First, firstDate) - firstDate;
                    const int hi = std::min(span->Last, lastDate) - firstDate;
                    if (n == 0) {
                        const int offset = (w - WeekdayNumber(WeekdayOf(firstDate + lo)) + 7) % 7;
                        for (int i = lo + offset; i <= hi; i += 7)
                            lay(i);
                        continue;
                    }
                    for (std::size_t m = 0; m < 12; ++m) {
                        const int first = monthStart[m];
                        if (first > hi)
                            break;
                        const int firstOfMonthWeekday = (firstWeekday - 1 + first) % 7 + 1;
                        const int i = first + (w - firstOfMonthWeekday + 7) % 7 + 7 * (static_cast<int>(n) - 1);
                        if (i >= lo && i <= hi && i < monthStart[m + 1]) // a fifth such weekday may not exist
                            lay(i);
                    }
                }
            }
        }
    }
    model.Totals().StoreYear(year, rest.data());
}

} // namespace

bool IsRestDay(TCalendarModel& model, TDate date)
{
    const int year = YearOf(date);
    if (!model.YearComputed[year])
        ComputeYear(model, year);
    return IsRestDayComputed(model, date);
}

int CountRestDays(TCalendarModel& model, TDate fromDate, TDate toDate, bool includeStartDay)
{
    const TDate first = includeStartDay ? fromDate : fromDate + 1;
    if (first > toDate)
        return 0;
    return CountRestDays(model, fromDate, toDate, includeStartDay, YearOf(first), YearOf(toDate));
}

int CountRestDays(TCalendarModel& model, TDate fromDate, TDate toDate, bool includeStartDay, int firstYear,
                  int lastYear)
{
    const TDate first = includeStartDay ? fromDate : fromDate + 1;
    if (first > toDate)
        return 0;
    TRestDayTotals& readyTotals = model.Totals();
    if (readyTotals.AreYearsValid(firstYear, lastYear)) // valid totals imply computed years
        return readyTotals.Count(TCalendarModel::DayIndex(first), TCalendarModel::DayIndex(toDate));
    // Computing every year before reading any of them gives the walk's answer:
    // once the years up to y are computed, later years never change the cells
    // of y (their tails only reach back into years that are not yet computed).
    ComputeYears(model, firstYear, lastYear);
    TRestDayTotals& totals = model.Totals();
    const TEveryWeek everyWeek(model);
    const TWeeklySpans weeklySpans(model);
    for (int y = firstYear; y <= lastYear; ++y)
        if (!totals.IsYearValid(y))
            BuildYearTotals(model, y, everyWeek, weeklySpans);
    return totals.Count(TCalendarModel::DayIndex(first), TCalendarModel::DayIndex(toDate));
}

void PrepareConcurrentCounts(TCalendarModel& model)
{
    model.Totals().BuildSums();
}
