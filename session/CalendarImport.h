#pragma once

#include <QString>
#include <QStringList>

// What taking in a calendar file (iCalendar, RFC 5545) would add to
// Specialday.TXT, as the reader found it, before anything is written.
struct TCalendarImportPreview {
    QString Path;
    // The lines to add, each with its section, as the Specialday editing
    // plans them: "[Special Holiday] 2027/8/13-2027/8/16 # 夏季休暇",
    // "[Working Holiday] 2027/5/6 # 出勤日".
    QStringList Lines;
    // What is passed over, one sentence each: days the rules already make
    // so, timed events, recurrences beyond the calendar, days that cannot change.
    QStringList Notes;

    bool IsEmpty() const { return Lines.isEmpty(); }
};

// The reader and writer behind the year window's 取り込み...: the session's
// iCalendar reading and its Specialday.TXT editing (numbered backup, atomic
// replace, reload), as quorvane-count import-ics uses them.
class TCalendarImport {
public:
    virtual ~TCalendarImport() = default;
    // Reads the file: false with the reason (path and what is wrong) in problem.
    virtual bool Preview(const QString& path, TCalendarImportPreview& preview, QString& problem) = 0;
    // Adds the preview's lines: false with the reason, and then nothing changed.
    virtual bool Apply(const TCalendarImportPreview& preview, QString& problem) = 0;
};
