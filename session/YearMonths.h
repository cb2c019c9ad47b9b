#pragma once

#include "NamedRestDays.h"

#include <array>
#include <vector>

class TSession;
struct TYearFigures;

// One month of a year or 年度 as the year window and the year page draw it.
struct TYearMonth {
    int Year = 0;
    int Month = 0; // 1..12
    // The days of the month that are not ordinary working days (rest days of
    // every kind, weekly ones included, and forced working days), in date
    // order, as NamedRestDays gives them with IncludeWeekly and IncludeWorking.
    std::vector<TNamedRestDay> Days;
    int WorkingDays = 0; // 平日
    int RestDays = 0;    // 休日
};

// The twelve months of the span of figures, in its order, by the session's
// rules as loaded: each month's non-ordinary days with their kinds and names,
// and its 平日 and 休日 from the same figures the year's totals come from.
std::array<TYearMonth, 12> BuildYearMonths(TSession& session, const TYearFigures& figures);
