#pragma once

#include "DaySerial.h"

#include <QDate>

// Between Qt's calendar dates and day serials (days since 1899-12-30).
inline TDate SerialFromQDate(QDate date)
{
    return TDate{static_cast<std::int32_t>(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay())};
}

inline QDate QDateFromSerial(TDate serial)
{
    return QDate(1899, 12, 30).addDays(serial.Serial());
}
