/*
 * Converts between day serials and Gregorian dates through std::chrono, whose day count differs
 * from the serial by one fixed offset. TryMakeDate checks a date before forming its serial;
 * SerialFromYmd itself checks nothing, so its callers must. Weekdays come from the serial alone,
 * without a calendar conversion.
 */
#include "DaySerial.h"

#include <chrono>
#include <ostream>

namespace {

// 1899-12-30 is 25569 days before 1970-01-01, the epoch of std::chrono::sys_days.
constexpr int SerialEpochOffset = 25569;

} // namespace

int DaysInMonth(int year, int month)
{
    using namespace std::chrono;
    // The library resolves the last day for the given year, so February yields 28 or 29.
    const year_month_day_last last{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool IsValidYmd(int year, int month, int day)
{
    // Checked while still plain ints: chrono's month and day hold only small unsigned values, and
    // its years end at ±32767.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < -32767 || year > 32767)
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    return ymd.ok();
}

TDate SerialFromYmd(int year, int month, int day)
{
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // 1970-01-01 counts 0 days in chrono and so becomes 25569.
    return TDate{static_cast<std::int32_t>(std::chrono::sys_days{ymd}.time_since_epoch().count() + SerialEpochOffset)};
}

bool TryMakeDate(int year, int month, int day, TDate& out)
{
    if (!IsValidYmd(year, month, day))
        return false;
    out = SerialFromYmd(year, month, day);
    return true;
}

TYmd YmdFromSerial(TDate date)
{
    const std::chrono::sys_days days{std::chrono::days{static_cast<long>(date.Serial()) - SerialEpochOffset}};
    const std::chrono::year_month_day ymd{days};
    return TYmd{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int YearOf(TDate date)
{
    return YmdFromSerial(date).Year;
}

TWeekday WeekdayOf(TDate date)
{
    // Serial 0 (1899-12-30) is a Saturday (7); the floored remainder keeps
    // negative serials on the same cycle.
    const int r = ((date.Serial() % 7) + 7) % 7; // [0, 6]
    // Serial 1 gives r = 1 and Sunday (1); serial -1 gives r = 6 and Friday (6).
    return WeekdayFromNumber((r + 6) % 7 + 1);   // [1, 7]
}

int WeekOfMonth(int dayOfMonth)
{
    // Day 7 gives 6 / 7 + 1 = 1, day 8 gives 2.
    return (dayOfMonth - 1) / 7 + 1;
}

std::ostream& operator<<(std::ostream& out, TDate date)
{
    return out << date.Serial();
}

std::ostream& operator<<(std::ostream& out, TWeekday weekday)
{
    return out << WeekdayNumber(weekday);
}
