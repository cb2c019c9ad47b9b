#pragma once

#include "DaySerial.h"

#include <array>
#include <cstdint>

// The form of a holiday rule line (Holiday.TXT, and the [Special Holiday] and
// [Working Holiday] sections of Specialday.TXT), each optionally behind a
// year prefix "2003-" / "2003-2019" / "2003-*" that sets SYear .. EYear.
enum class TRuleKind : std::uint8_t {
    YearlyDay,       // "1/1": one day every year
    YearlyRange,     // "12/29-1/3": the days from one month/day to another every year
    YearlyPattern,   // "4/1-3/31,(2,-5)": a yearly range laid as rest and working runs
    NthWeekday,      // "1/2Mon": the nth given weekday of a month
    NthWeek,         // "8/2Week": the seven days from the nth Sunday of a month
    VernalEquinox,   // "Syunbun": the day of Syunbun.TXT for the year
    AutumnalEquinox, // "Syuubun": the day of Syuubun.TXT for the year
    AbsoluteRange,   // "2027/8/13-2027/8/16": full dates, laid once
    AbsolutePattern, // "2027/4/1-2028/3/31,(1,-1)": full dates laid as runs, once
};

// One parsed holiday rule line.
struct THolidayEntry {
    std::uint16_t SYear = 0; // first year in which an occurrence starts
    std::uint16_t EYear = 0; // last year in which an occurrence starts
    TDate SDate{};        // start day (month/day forms: only month and day are used)
    TDate EDate{};        // end day of ranges (month/day forms: only month and day are used)
    std::uint8_t NinMonth = 0;  // n of the nth-weekday and nth-week forms, 1..4
    TWeekday DayWeek = TWeekday::Sunday; // weekday of the nth-weekday form
    std::array<std::int8_t, 10> Pattern{}; // >0 rest days, <0 working days, first 0 closes the cycle
    TRuleKind Kind = TRuleKind::YearlyDay;
    // Read in full and still to be laid: a line with a fault is kept inactive,
    // and an absolute entry becomes inactive once it has been laid.
    bool IsActive = false;
    // An occurrence runs into the next year (a yearly range or pattern whose
    // end month/day comes before its start, the 4th week of December).
    bool CrossesYearEnd = false;
};
