#pragma once

#include "DaySerial.h"

#include <array>
#include <cstdint>

// One parsed holiday rule line. Exactly one kind flag is set in an active entry.
struct THolidayEntry {
    std::uint16_t SYear = 0; // first year in which an occurrence starts
    std::uint16_t EYear = 0; // last year in which an occurrence starts
    TDate SDate{};        // start day (month/day forms: only month and day are used)
    TDate EDate{};        // end day of ranges (month/day forms: only month and day are used)
    std::uint8_t NinMonth = 0;  // n of the nth-weekday and nth-week forms, 1..4
    std::uint8_t DayWeek = 0;   // weekday of the nth-weekday form, 1 = Sunday .. 7 = Saturday
    std::array<std::int8_t, 10> Pattern{}; // >0 rest days, <0 working days, first 0 closes the cycle
    bool IsSpecAvail = false;
    bool IsSpecAbsolute = false;
    bool IsSpecOverYear = false;
    bool IsSpecADay = false;
    bool IsSpecFromTo = false;
    bool IsSpecDayOfWeek = false;
    bool IsSpecFillWeek = false;
    bool IsSpecPattern = false;
    bool IsSpecSyunbun = false;
    bool IsSpecSyuubun = false;
};
