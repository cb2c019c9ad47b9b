#pragma once

#include "NamedRestDays.h"

#include <array>
#include <optional>
#include <vector>

// What the year grid draws, as plain values made elsewhere from the session's
// rules (YearGridBuilder for the window; the printed page makes the same from
// its own content). The drawing computes nothing about rules: it only lays out
// and paints these. Qt Core and header-only engine types, so that a drawing
// module loaded by the command-line tool can take them.

// One month of the grid.
struct TYearGridMonth {
    int Year = 0;
    int Month = 0; // 1..12
    // The days of the month that are not ordinary working days (rest days of
    // every kind, weekly ones included, and forced working days), in date
    // order, as NamedRestDays gives them with IncludeWeekly and IncludeWorking.
    std::vector<TNamedRestDay> Days;
    int WorkingDays = 0; // 平日
    int RestDays = 0;    // 休日
};

// Both ends inclusive; First <= Last.
struct TDayRange {
    TDate First{};
    TDate Last{};
    bool Contains(TDate d) const { return First <= d && d <= Last; }
};

// The twelve months in the order shown: from January, or from the first
// month of a 年度.
struct TYearGridContent {
    std::array<TYearGridMonth, 12> Months;
};

// What the window lays over the months; a page shows none of them.
struct TYearGridMarks {
    std::optional<TDate> Today;         // outlined
    std::optional<TDayRange> Period;    // the main window's period, a bar under each day
    std::optional<TDayRange> Selection; // the days a click or a drag is choosing
    std::optional<TDate> Focus;         // the keyboard's day, a dotted frame
};
