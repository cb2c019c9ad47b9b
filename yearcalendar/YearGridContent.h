#pragma once

#include "YearMonths.h"

#include <array>
#include <optional>
#include <vector>

// What the year grid draws, as plain values made elsewhere from the session's
// rules (BuildYearMonths, for the window and the printed page alike). The
// drawing computes nothing about rules: it only lays out and paints these.
// Qt Core and header-only engine types, so that a drawing module loaded by
// the command-line tool can take them.

// Both ends inclusive; First <= Last.
struct TDayRange {
    TDate First{};
    TDate Last{};
    bool Contains(TDate d) const { return First <= d && d <= Last; }
};

// The twelve months in the order shown: from January, or from the first
// month of a 年度.
struct TYearGridContent {
    std::array<TYearMonth, 12> Months;
};

// What the window lays over the months; a page shows none of them.
struct TYearGridMarks {
    std::optional<TDate> Today;         // outlined
    std::optional<TDayRange> Period;    // the main window's period, a bar under each day
    std::optional<TDayRange> Selection; // the days a click or a drag is choosing
    std::optional<TDate> Focus;         // the keyboard's day, a dotted frame
};
