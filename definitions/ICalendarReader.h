#pragma once

#include "DaySerial.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The all-day events of an iCalendar file (RFC 5545), as Thunderbird,
// Outlook and Google Calendar export them and as `quorvane-count ics` writes
// them, each occurrence of a recurring event on its own.
//
// Read: folded lines (a line that begins with a blank or a tab continues the
// one before); DTSTART/DTEND as dates (VALUE=DATE, or an 8-digit value), the
// end day exclusive, or DURATION in days or weeks, a missing end meaning one
// day; a date-time at midnight to midnight that Outlook marks as all-day
// (X-MICROSOFT-CDO-ALLDAYEVENT:TRUE), with or without TZID, read by its date
// there; SUMMARY and CATEGORIES with their escapes (\\ \; \, \n); RRULE with
// FREQ=YEARLY, MONTHLY, WEEKLY or DAILY and INTERVAL, COUNT, UNTIL, BYDAY
// (with ordinals for MONTHLY and YEARLY: 2MO, -1FR), BYMONTH, BYMONTHDAY and
// WKST, expanded within FirstDate .. LastDate; EXDATE; RECURRENCE-ID (the
// moved occurrence replaces the one of its series); STATUS:CANCELLED (passed
// over). Every other property, and VTIMEZONE, VALARM, VTODO and the like, is
// passed over.
//
// Not read, each with a note naming the event and its line: events with a
// time of day (a meeting is not a rest day), days outside the calendar's
// range, an event whose end is not after its start. Refused with an error
// (nothing is read then): a file that is not iCalendar (no BEGIN:VCALENDAR
// first, binary bytes, a NUL or another control character), a broken line
// (no name, no colon, a component not closed or closed by the wrong END), a
// file over MaxICalendarSize bytes, a recurrence rule of another form
// (BYSETPOS, BYWEEKNO, BYYEARDAY, times of day, HOURLY and finer) and a rule
// of more than MaxICalendarOccurrences occurrences.

inline constexpr qsizetype MaxICalendarSize = 16 * 1024 * 1024;
inline constexpr int MaxICalendarOccurrences = 100000; // all occurrences of the file together

struct TICalendarEvent {
    TDate First; // inclusive
    TDate Last;  // inclusive
    QString Summary;         // unescaped; empty when the event has none
    QStringList Categories;  // unescaped, in file order
    int Line = 0;            // the line of its BEGIN:VEVENT (after unfolding: of the physical file)
};

struct TICalendarContent {
    std::vector<TICalendarEvent> Events; // in file order, each series' occurrences by date
    QStringList Notes;                   // what was passed over, and why
};

// Reads bytes (UTF-8, with or without a byte-order mark; CP932 is read too
// when the bytes are not UTF-8). False with the message for the user in
// error (without the file's name, which the caller puts in front).
bool ReadICalendar(QByteArrayView bytes, TICalendarContent& content, QString& error);
