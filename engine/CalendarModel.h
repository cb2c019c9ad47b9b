#pragma once

#include "DayCell.h"
#include "DayofWeekEntry.h"
#include "DaySerial.h"
#include "HolidayEntry.h"
#include "RestDayTotals.h"
#include "YearArray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// Everything the engine knows about rest days: the day table (one cell per day
// of FirstDate .. LastDate), the three holiday rule lists, the weekly rest-day
// chains and the per-year arrays. The program keeps exactly one model; the
// definition-file loader fills it and the yearly computation marks its cells.
// About 1.6 MB in all (1.5 MB of day cells). The day cells start as
// zero-filled memory from the system that is never written before a mark, so
// a process pays in page faults only for the pages of the years it computes
// (a one-year count: a few kilobytes), not for the whole table.
// The yearly computation's preparation of the three rule lists
// (YearComputation.cpp), kept from one computed year to the next.
class TYearPlan;
struct TYearPlanRelease {
    void operator()(TYearPlan* plan) const;
};

class TCalendarModel {
public:
    static constexpr int DayCount = LastDate - FirstDate + 1; // 510,974 cells

    TCalendarModel();
    TCalendarModel(const TCalendarModel&) = delete;
    TCalendarModel& operator=(const TCalendarModel&) = delete;

    // Clears the three flags of every cell. Rule records and per-year arrays
    // stay. Only the span of cells marked since the last reset is written, so
    // a reset after a few computed years costs a few kilobytes, not 1.5 MB.
    void ResetDayTable();

    // Puts the rules back to their empty state before a load: every cell
    // cleared, every year not computed, equinox days 21 March / 23 September,
    // all weekday heads -1 and the next free weekly entry 1.
    void ResetForLoad();

    const TDayCell& Cell(int dayIndex) const { return m_dayTable.get()[dayIndex]; }
    const TDayCell& CellOf(TDate date) const { return Cell(DayIndex(date)); }

    // Flag setters: the only way cells change, so that the running totals of
    // rest days learn about every change.
    void SetWorkday(int dayIndex);
    void SetHoliday(int dayIndex, bool asNational);

    // Day indices of the first and last cell marked since the last reset;
    // first > last when none was.
    int FirstMarked() const { return m_touchedFirst; }
    int LastMarked() const { return m_touchedLast; }

    TRestDayTotals& Totals() { return m_totals; }
    const TRestDayTotals& Totals() const { return m_totals; }

    // Rule records, read and written directly by the parsers and the computation.
    std::vector<THolidayEntry> NationalEntries;
    std::vector<THolidayEntry> SpecialEntries;
    std::vector<THolidayEntry> WorkingEntries;

    // Weekly rest days: entry 0 is never used; WeeklyEntryCount is the next
    // free index. The array starts with 10 entries and grows by 10.
    std::vector<TDayofWeekEntry> WeeklyEntries;
    int WeeklyEntryCount = 1;
    // Indexed 1 = Sunday .. 7 = Saturday (element 0 unused): -1 no weekly rule,
    // 0 a rest day every week, n >= 1 the first entry of the weekday's chain.
    std::array<std::int32_t, 8> WeekdayHeads{};

    TYearArray<bool> YearComputed;
    TYearArray<std::uint8_t> VernalDay;   // day of March, 1..30
    TYearArray<std::uint8_t> AutumnalDay; // day of September, 1..30

    // The option "祝日は休まない": national holidays and the built-in rules are
    // left out of every year computed while it is on. Changing it requires a reload.
    bool IgnoreNational = false;

    // The rule lists as the yearly computation prepared them, or null: it
    // prepares them at its first year and keeps them here for the next ones.
    // Dropped by ResetDayTable and ResetForLoad (the rules may change after
    // either); the computation also prepares them anew when a list's storage
    // or length has changed since.
    TYearPlan* YearPlan() const { return m_yearPlan.get(); }
    void KeepYearPlan(std::unique_ptr<TYearPlan, TYearPlanRelease> plan) { m_yearPlan = std::move(plan); }

    // floor(date - FirstDate); the date must lie in the supported range.
    static int DayIndex(TDate date) { return date - FirstDate; }

private:
    void CellChanged(int dayIndex);

    void Touched(int dayIndex)
    {
        m_touchedFirst = std::min(m_touchedFirst, dayIndex);
        m_touchedLast = std::max(m_touchedLast, dayIndex);
    }

    struct TFree {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<TDayCell[], TFree> m_dayTable; // DayCount cells
    std::unique_ptr<TYearPlan, TYearPlanRelease> m_yearPlan;
    TRestDayTotals m_totals;
    // Day indices of the first and last cell marked since the last reset;
    // first > last when none was (as in a new table, all zero).
    int m_touchedFirst = DayCount;
    int m_touchedLast = -1;
};
