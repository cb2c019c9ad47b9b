#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>

// Calendar days are day serials: whole days counted from 1899-12-30 (serial 0),
// so 1601-01-01 is -109205 and 2999-12-31 is 401768. Weekdays are numbered
// 1 = Sunday .. 7 = Saturday. The conversions here work for any Gregorian
// date whose serial fits in 32 bits; the calendar engine only ever holds
// dates of the supported range FirstDate .. LastDate.

// A calendar day. It is made from a serial only on purpose (TDate{serial}),
// so a year, a count of days or a weekday never passes for a day:
//   TDate d = 2027;          // does not compile
//   int n = later - earlier; // days between two days are a plain count
//   TDate e = d + 7;         // a day plus a count of days is a day
//   d + e;                   // does not compile: two days do not add up
// tests/engine/DayTypesTest.cpp holds such expressions against the compiler.
class TDate {
public:
    constexpr TDate() = default;
    constexpr explicit TDate(std::int32_t serial) : m_serial(serial) {}

    // Days since 1899-12-30.
    constexpr std::int32_t Serial() const { return m_serial; }

    friend constexpr bool operator==(TDate, TDate) = default;
    friend constexpr auto operator<=>(TDate, TDate) = default;

    constexpr TDate& operator+=(int days)
    {
        m_serial += days;
        return *this;
    }
    constexpr TDate& operator-=(int days)
    {
        m_serial -= days;
        return *this;
    }
    constexpr TDate& operator++() { return *this += 1; }
    constexpr TDate& operator--() { return *this -= 1; }
    constexpr TDate operator++(int)
    {
        const TDate before = *this;
        ++*this;
        return before;
    }
    constexpr TDate operator--(int)
    {
        const TDate before = *this;
        --*this;
        return before;
    }
    friend constexpr TDate operator+(TDate date, int days) { return date += days; }
    friend constexpr TDate operator+(int days, TDate date) { return date += days; }
    friend constexpr TDate operator-(TDate date, int days) { return date -= days; }
    friend constexpr int operator-(TDate later, TDate earlier) { return later.m_serial - earlier.m_serial; }

private:
    std::int32_t m_serial = 0;
};

// Written as its serial, for test failure messages and logs.
std::ostream& operator<<(std::ostream& out, TDate date);

// Days of the week, numbered as everywhere in the rule files and listings.
enum class TWeekday : std::uint8_t { Sunday = 1, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// 1 = Sunday .. 7 = Saturday.
constexpr int WeekdayNumber(TWeekday weekday)
{
    return static_cast<int>(weekday);
}
// The weekday numbered n, 1 = Sunday .. 7 = Saturday; n must be in that range.
constexpr TWeekday WeekdayFromNumber(int n)
{
    return static_cast<TWeekday>(n);
}

std::ostream& operator<<(std::ostream& out, TWeekday weekday);

inline constexpr int FirstYear = 1601;
inline constexpr int LastYear = 2999;
inline constexpr int YearCount = LastYear - FirstYear + 1;   // 1399
inline constexpr TDate FirstDate{-109205};                  // 1601-01-01
inline constexpr TDate LastDate{401768};                    // 2999-12-31
inline constexpr TDate SubstituteHolidayStart{26768};       // 1973-04-14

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

TWeekday WeekdayOf(TDate date);

// 1..4 for days 1-28 of a month, 5 for days 29-31.
int WeekOfMonth(int dayOfMonth);

int DaysInMonth(int year, int month);
// Gregorian: every fourth year, but not centuries except every fourth.
constexpr bool IsLeapYear(int year)
{
    return std::chrono::year{year}.is_leap();
}
