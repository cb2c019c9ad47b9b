#include "CalendarModel.h"

TCalendarModel::TCalendarModel()
    : WeeklyEntries(10)
    , m_dayTable(static_cast<std::size_t>(DayCount))
{
    ResetForLoad();
}

void TCalendarModel::ResetDayTable()
{
    if (m_touchedFirst <= m_touchedLast)
        std::fill(m_dayTable.begin() + m_touchedFirst, m_dayTable.begin() + m_touchedLast + 1, TDayCell{});
    m_touchedFirst = DayCount;
    m_touchedLast = -1;
    m_totals.InvalidateAll();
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
    auto& cell = m_dayTable[static_cast<std::size_t>(dayIndex)];
    if (!cell.IsWorkday) {
        Touched(dayIndex);
        cell.IsWorkday = true;
        CellChanged(dayIndex);
    }
}

void TCalendarModel::SetHoliday(int dayIndex, bool asNational)
{
    auto& cell = m_dayTable[static_cast<std::size_t>(dayIndex)];
    Touched(dayIndex);
    cell.IsNational = cell.IsNational || asNational; // never cleared; no effect on the rest-day answer
    if (!cell.IsHoliday) {
        cell.IsHoliday = true;
        CellChanged(dayIndex);
    }
}
