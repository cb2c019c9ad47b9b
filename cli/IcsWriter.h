#pragma once

#include "NamedRestDays.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <array>

// Writes rest days as an iCalendar stream (RFC 5545) that calendar programs
// import: a VCALENDAR with VERSION:2.0 and PRODID, one all-day VEVENT per day
// (DTSTART;VALUE=DATE, DTEND the next day), lines ended by CR LF and folded at
// 75 octets without splitting a UTF-8 character.
//
// A calendar holds at most one event per day: each event's UID is built from
// its date alone and the product ("20260101@quorvane"), so that a later export
// updates the day's event, whatever its kind has become, instead of adding a
// second one. SUMMARY is the day's name, CATEGORIES its kind.
//
// The export keeps no state between runs, so the revision of an event is
// derived from the rule files it comes from: LAST-MODIFIED is the last change
// of those files (never later than the export), and SEQUENCE counts the
// seconds from SequenceEpoch to that change. Editing a rule file moves its
// modification time forward, so a changed event always carries a higher
// SEQUENCE than any export made before the change; exports of unchanged files
// repeat the same SEQUENCE and differ only in DTSTAMP.
class TIcsWriter {
public:
    // stamp: the DTSTAMP of every event (the time of the export).
    // rulesModified: the last modification of the rule files the events come
    // from; invalid when unknown, which counts as the time of the export.
    TIcsWriter(const QDateTime& stamp, const QDateTime& rulesModified, const QString& version);

    QByteArray Begin() const;
    QByteArray Event(const TNamedRestDay& day) const;
    // The same event appended to out, its SUMMARY line given made
    // (SummaryLine), so that a stream of many days makes each name's line
    // once.
    void AppendEvent(QByteArray& out, TDate date, TRestDayKind kind, const QByteArray& summaryLine) const;
    // The folded SUMMARY content line of a name, with its CR LF.
    static QByteArray SummaryLine(QStringView name);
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

    // SEQUENCE of a revision made at modified: whole seconds since
    // SequenceEpoch, 0 before it; at most 2^31 - 1 (the largest INTEGER
    // value), which is reached in 2094.
    static int SequenceOf(const QDateTime& modified);
    static QDateTime SequenceEpoch(); // 2026-01-01T00:00:00Z

private:
    // The content lines every event shares, and the CATEGORIES line of each
    // kind, folded once.
    QByteArray m_head;  // BEGIN:VEVENT
    QByteArray m_stampLines; // DTSTAMP, LAST-MODIFIED and SEQUENCE
    QByteArray m_tail;  // TRANSP and END:VEVENT
    std::array<QByteArray, 6> m_categoryLines;
    QByteArray m_stamp;
    QByteArray m_lastModified;
    QByteArray m_sequence;
    QString m_version;
};
