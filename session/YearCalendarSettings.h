#pragma once

#include "YearFigures.h"

#include <QString>
#include <QStringView>

#include <cstdint>

// The year calendar's settings, kept in Quorvane.INI's section [YearCalendar]:
//   StartMonth=4      the first month of a 年度, 1..12
//   WorkHours=8:00    the scheduled time of a working day, H:MM (empty: not set)
//   Workplace=...     the workplace's name for the printed page (empty: none)
struct TYearCalendarSettings {
    int FiscalStartMonth = 4;                 // 1..12
    int WorkdayMinutes = NoWorkdayMinutes;    // 0..MaxWorkdayMinutes, or not set
    QString WorkplaceName;                    // one line; empty: none

    bool operator==(const TYearCalendarSettings&) const = default;
};

// Reads a working day's scheduled time written H:MM (8:00, 7:45, 0:30;
// full-width digits and colon as a Japanese input method types them are
// accepted): hours 0..24, minutes two digits 00..59, at most 24:00. An empty
// or blank text is NoWorkdayMinutes. False for anything else (minutes is then
// untouched).
bool ParseWorkdayHours(QStringView text, int& minutes);

// Minutes written H:MM, hours as many digits as they need: 480 -> "8:00",
// 125280 -> "2088:00"; NoWorkdayMinutes (or any negative value) -> "".
QString WorkdayHoursText(std::int64_t minutes);
