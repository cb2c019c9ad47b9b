#pragma once

#include <chrono>
#include <cstdint>

// Calendar days are day serials: whole days counted from 1899-12-30 (serial 0),
// so 1601-01-01 is -109205 and 2999-12-31 is 401768. Weekdays are numbered
// 1 = Sunday .. 7 = Saturday. The conversions here work for any Gregorian
// date whose serial fits in 32 bits; the calendar engine only ever holds
// dates of the supported range FirstDate .. LastDate.

using TDate = std::int32_t;

inline constexpr int FirstYear = 1601;
inline constexpr int LastYear = 2999;
inline constexpr int YearCount = LastYear - FirstYear + 1; // 1399
inline constexpr TDate FirstDate = -109205;                // 1601-01-01
inline constexpr TDate LastDate = 401768;                  // 2999-12-31
inline constexpr TDate SubstituteHolidayStart = 26768;     // 1973-04-14

struct TYmd {
    int Year = 0;
    int Month = 0; // 1..12
    int Day = 0;   // 1..31
};

// True when y/m/d names a real day of the proleptic Gregorian calendar.
bool IsValidYmd(int year, int month, int day);

// The serial of y/m/d. The date must be valid (IsValidYmd).
TDate SerialFromYmd(int year, int month, int day);

// Forms y/m/d when it is a real day; false otherwise (out is then untouched).
bool TryMakeDate(int year, int month, int day, TDate& out);

TYmd YmdFromSerial(TDate date);
int YearOf(TDate date);

// 1 = Sunday .. 7 = Saturday.
int WeekdayOf(TDate date);

// 1..4 for days 1-28 of a month, 5 for days 29-31.
int WeekOfMonth(int dayOfMonth);

int DaysInMonth(int year, int month);
// Gregorian: every fourth year, but not centuries except every fourth.
constexpr bool IsLeapYear(int year)
{
    return std::chrono::year{year}.is_leap();
}
