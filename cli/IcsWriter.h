#pragma once

#include "NamedRestDays.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Writes rest days as an iCalendar stream (RFC 5545) that calendar programs
// import: a VCALENDAR with VERSION:2.0 and PRODID, one all-day VEVENT per day
// (DTSTART;VALUE=DATE, DTEND the next day), lines ended by CR LF and folded at
// 75 octets without splitting a UTF-8 character.
//
// Each event's UID is built from its date and kind ("20260101-national@quorvane"),
// so that importing a later export again updates the events instead of
// doubling them. SUMMARY is the day's name, CATEGORIES its kind.
class TIcsWriter {
public:
    // stamp: the DTSTAMP of every event (the time of the export), in UTC.
    TIcsWriter(const QDateTime& stamp, const QString& version);

    QByteArray Begin() const;
    QByteArray Event(const TNamedRestDay& day) const;
    QByteArray End() const;

    // The word of CATEGORIES for a kind: "祝日", "振替休日", "国民の休日",
    // "休日", "週休日" or "出勤日".
    static QString CategoryOf(TRestDayKind kind);

    // One content line with its CR LF, folded: no line longer than 75 octets,
    // each continuation line beginning with a blank.
    static QByteArray FoldedLine(const QByteArray& line);
    // A TEXT value: backslash, semicolon, comma and line breaks escaped, other
    // control characters dropped.
    static QString EscapeText(const QString& text);

private:
    QByteArray m_stamp;
    QString m_version;
};
