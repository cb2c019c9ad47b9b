#pragma once

#include "CalendarImport.h"
#include "DaySerial.h"
#include "ICalendarReader.h"
#include "SpecialdayEditing.h"

#include <QString>

#include <vector>

class TSession;

// Whether an event's categories make it a working day (出勤日) rather than a
// rest day, compared without regard to case: what `quorvane-count ics
// --working-days` writes (出勤日), and the words people give such days in
// their calendars (出勤, 休日出勤, 勤務日, Working day, Workday, Work day).
bool IsWorkingDayEvent(const TICalendarEvent& event);

// "2027/5/3「憲法記念日」 は規則ですでに休日なので読み飛ばします。": a span of a
// mark that the rules already make what was asked.
QString SkippedSpanNote(const TDaySpanMark& mark, TDate first, TDate last);

// The year window's 取り込み on the session: the file read by the iCalendar
// reader, every all-day event a span to mark (working-day categories as
// 出勤日), the lines planned and added by the session's Specialday editing
// (the numbered backup, the atomic replace, the reload, a step the undo
// takes back), as `quorvane-count import-ics --working-days` does.
class TCalendarFileImport : public TCalendarImport {
public:
    explicit TCalendarFileImport(TSession& session);

    bool Preview(const QString& path, TCalendarImportPreview& preview, QString& problem) override;
    // Adds the lines for the marks of the last preview of preview.Path, as
    // the rules are then (planned again, so that nothing is written from a
    // stale plan).
    bool Apply(const TCalendarImportPreview& preview, QString& problem) override;

private:
    TSession& m_session;
    QString m_path;
    std::vector<TDaySpanMark> m_marks;
};
