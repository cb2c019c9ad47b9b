#include "CalendarModel.h"

#include <cmath>
#include <new>
#include <type_traits>

// Zero bytes are a cleared cell, so zero-filled memory is a cleared table.
static_assert(std::is_trivially_copyable_v<TDayCell> && std::is_trivially_destructible_v<TDayCell>);

TCalendarModel::TCalendarModel()
    : WeeklyEntries(10)
    // calloc of a block this large maps fresh zero pages: nothing is written
    // (or faulted in) until a year is computed.
    , m_dayTable(static_cast<TDayCell*>(std::calloc(static_cast<std::size_t>(DayCount), sizeof(TDayCell))))
{
    if (!m_dayTable)
        throw std::bad_alloc();
    ResetForLoad();
}

void TCalendarModel::ResetDayTable()
{
    if (m_touchedFirst <= m_touchedLast)
        std::fill(m_dayTable.get() + m_touchedFirst, m_dayTable.get() + m_touchedLast + 1, TDayCell{});
    m_touchedFirst = DayCount;
    m_touchedLast = -1;
    m_totals.InvalidateAll();
    m_yearPlan.reset();
}

void TCalendarModel::ResetForLoad()
{
    ResetDayTable();
    YearComputed.Fill(false);
    VernalDay.Fill(21);
    AutumnalDay.Fill(23);
    WeekdayHeads.fill(-1);
    WeeklyEntryCount = 1;
}

void TCalendarModel::CellChanged(int dayIndex)
{
    if (!m_totals.IsAnyYearValid())
        return; // nothing built yet: the usual case while years are first computed
    m_totals.InvalidateYear(TRestDayTotals::YearOfIndex(dayIndex));
}

void TCalendarModel::SetWorkday(int dayIndex)
{
    auto& cell = m_dayTable.get()[dayIndex];
    if (!cell.IsWorkday) {
        Touched(dayIndex);
        cell.IsWorkday = true;
        CellChanged(dayIndex);
    }
}

void TCalendarModel::SetHoliday(int dayIndex, bool asNational)
{
    auto& cell = m_dayTable.get()[dayIndex];
    Touched(dayIndex);
    cell.IsNational = cell.IsNational || asNational; // never cleared; no effect on the rest-day answer
    if (!cell.IsHoliday) {
        cell.IsHoliday = true;
        CellChanged(dayIndex);
    }
}
