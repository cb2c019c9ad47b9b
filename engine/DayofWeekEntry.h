#pragma once

#include "DaySerial.h"

#include <cstdint>

// One weekly rest-day rule with its validity period, linked into the chain of
// its weekday. Next is a 32-bit index: a 16-bit one would overflow and corrupt
// the chains past 32,767 entries.
struct TDayofWeekEntry {
    TDate SDate = FirstDate;   // first day of the period, inclusive
    TDate EDate = LastDate;    // last day of the period, inclusive
    std::uint8_t NinMonth = 0; // 0 = every week; 1..4 = only week n of the month
    std::int32_t Next = -1;    // next entry of the same weekday's chain; -1 ends it
};
