#include "RestDayTest.h"

#include "YearComputation.h"

bool IsWeeklyRestDay(const TCalendarModel& model, TDate date)
{
    const int head = model.WeekdayHeads[static_cast<std::size_t>(WeekdayOf(date))];
    if (head == -1)
        return false;
    if (head == 0)
        return true;
    int week = 0; // week of the month, computed on first need
    for (int i = head; i != -1; i = model.WeeklyEntries[static_cast<std::size_t>(i)].Next) {
        const TDayofWeekEntry& e = model.WeeklyEntries[static_cast<std::size_t>(i)];
        if (date < e.SDate || date > e.EDate)
            continue;
        if (e.NinMonth == 0)
            return true;
        if (week == 0)
            week = WeekOfMonth(YmdFromSerial(date).Day);
        if (e.NinMonth == week)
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
    const int firstYear = YearOf(first);
    const int lastYear = YearOf(toDate);
    // Computing every year before reading any of them gives the walk's answer:
    // once the years up to y are computed, later years never change the cells
    // of y (their tails only reach back into years that are not yet computed).
    for (int y = firstYear; y <= lastYear; ++y)
        if (!model.YearComputed[y])
            ComputeYear(model, y);
    TRestDayTotals& totals = model.Totals();
    for (int y = firstYear; y <= lastYear; ++y)
        if (!totals.IsYearValid(y))
            totals.BuildYear(y, [&model](int index) { return IsRestDayComputed(model, FirstDate + index); });
    return totals.Count(TCalendarModel::DayIndex(first), TCalendarModel::DayIndex(toDate));
}
