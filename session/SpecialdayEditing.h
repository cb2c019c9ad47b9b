#pragma once

#include "DaySerial.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TSession;

// Which rule makes a day what it is, for the year calendar's tooltips.
struct TDayOrigin {
    enum class TSource {
        None,        // an ordinary working day: no rule
        WorkingLine, // a line of [Working Holiday]
        WeeklyLine,  // a line of [Holiday of Week]
        SpecialLine, // a line of [Special Holiday]
        HolidayLine, // a line of Holiday.TXT
        Substitute,  // the substitute-holiday rule (振替休日), no line
        InBetween,   // the rules of the day between two holidays (国民の休日), no line
    };
    TSource Source = TSource::None;
    QString Path;            // the file of the line; empty without a line
    int LineNumber = 0;      // 1-based line of that file; 0 without a line
    QString LineText;        // the line as the file has it
    bool IsOwnLine = false;  // a day line the editing writes (TDayLine): a click takes it back
};

// What a change of Specialday.TXT did.
struct TSpecialdayChange {
    bool Written = false;  // the file was rewritten (and the rules reload)
    QString Problem;       // why nothing was written, with the path and the reason; empty otherwise
    QStringList Notes;     // days left as they were, each with the reason
    QString BackupPath;    // the numbered backup made before this change; empty when none was made now
};

// One span of days to make rest days (ToRest) or working days, with the name
// for the lines added (CleanDayLineName; empty: none for rest days, "出勤日"
// for working days).
struct TDaySpanMark {
    TDate First; // inclusive
    TDate Last;  // inclusive, >= First
    bool ToRest = true;
    QString Name;
};

// What a change would do (or did): the lines it adds, the days passed over,
// the days it cannot change.
struct TSpecialdayPlan {
    struct TSkipped {
        int Mark = 0;  // index of the span asked for
        TDate First;   // inclusive: days the rules already make what was asked
        TDate Last;
    };
    QStringList Added;               // "[Special Holiday] 2027/8/13-2027/8/16 # 夏季休暇", in file order of adding
    std::vector<TSkipped> Skipped;   // already what was asked, and outside every line added
    QStringList Notes;               // days that cannot change, each with the reason
    QString Problem;                 // why nothing could be planned (path and reason)
    bool Changes = false;            // the file would change (or did)
    QByteArray Next;                 // the new bytes (internal)
};

// Changes the rest days of Specialday.TXT a day or a range at a time, as the
// year calendar's clicks ask, with an undo and redo history of this run's
// changes. Owned by the session; it reads the session's paths and rules and,
// after every change written, asks for the session's one reload.
//
// Making days rest days takes them out of the day lines of [Working Holiday]
// that the editing writes (TDayLine), then adds one [Special Holiday] line
// per run of days that still work ("2027/8/13-2027/8/16 # 夏季休暇"). Making
// days working days takes them out of its [Special Holiday] lines, then adds
// "2027/5/6 # 出勤日" lines to [Working Holiday] for the days that still rest.
// Hand-written rules are never edited: the opposite line is added instead. A
// day forced to work by a hand-written [Working Holiday] line cannot become a
// rest day ([Working Holiday] wins over every rest rule): it is left as it is,
// with a note. Before anything is written the result is checked on the new
// rules: every day of the range has become what was asked or is in the notes.
//
// Every change is one read-change-write of the file under the writers' lock
// (Rewrite, TFileRewrite): read, change, a numbered backup (Specialday_1.TXT
// ...) before the first change of the run, an atomic replace in the file's
// own encoding and line breaks only while the file is still what was read.
class TSpecialdayEditing : public QObject {
    Q_OBJECT
public:
    explicit TSpecialdayEditing(TSession& session, QObject* parent = nullptr);

    // Why the current Specialday.TXT cannot be edited, for the window to show
    // instead of offering edits: the file shipped with the program, a missing
    // file, one that cannot be written or whose folder cannot be written.
    // Empty when it can. For the shipped file it also says how to choose
    // another one, in the words of the front end that asks.
    enum class TAskedBy { Window, CommandLine };
    QString Refusal(TAskedBy askedBy = TAskedBy::Window) const;

    // Makes every day of first .. last (first <= last, both in the supported
    // range) a rest day (toRest) or a working day. name: the name for new
    // [Special Holiday] lines (optional), or for [Working Holiday] lines
    // (empty: "出勤日"); cleaned by CleanDayLineName. Nothing to change:
    // nothing written, no problem.
    TSpecialdayChange MarkDays(TDate first, TDate last, bool toRest, const QString& name = QString());
    // Several spans in one change (one write, one step of the history; text
    // is the step's UndoText): an import of a calendar file. A day in spans
    // of both kinds ends up a working day ([Working Holiday] wins). done, when
    // given, receives what was added and passed over.
    TSpecialdayChange MarkSpans(const std::vector<TDaySpanMark>& marks, const QString& text,
                                TSpecialdayPlan* done = nullptr);
    // What MarkSpans would do to the file as it is now, writing nothing.
    TSpecialdayPlan PlanMarks(const std::vector<TDaySpanMark>& marks);

    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < static_cast<int>(m_history.size()); }
    // What the next undo or redo would change, as a menu can say it: "2027/8/13-2027/8/16 を休日に".
    QString UndoText() const;
    QString RedoText() const;
    // Puts the file back as it was before the last change done, or as after
    // the last change undone. Refused (Problem, nothing written) when the file
    // no longer holds what that change left in it.
    TSpecialdayChange Undo();
    TSpecialdayChange Redo();

    // Which rule makes the day what it is by the rules as loaded now.
    TDayOrigin Origin(TDate date);
    // The names of the [Special Holiday] day lines, for a name field to offer.
    QStringList UsedNames() const;

signals:
    // The history changed: CanUndo, CanRedo and their texts may differ.
    void HistoryChanged();

private:
    struct TStep {
        QByteArray Before;
        QByteArray After;
        QString Text;
    };
    // The one read-change-write of Specialday.TXT (TFileRewrite). change gets the bytes read
    // and gives the new ones (the same bytes: nothing to write), or false with
    // a problem. On success the rules reload.
    using TChange = std::function<bool(const QByteArray& now, QByteArray& next, TSpecialdayChange& outcome)>;
    TSpecialdayChange Rewrite(const TChange& change, QByteArray* before = nullptr, QByteArray* after = nullptr);
    TSpecialdayChange Step(bool undo);
    // The change marks make of the bytes now: false with plan.Problem when it cannot be made.
    bool Plan(const QByteArray& now, const std::vector<TDaySpanMark>& marks, TSpecialdayPlan& plan);
    QString Path() const;

    TSession& m_session;
    std::vector<TStep> m_history;
    int m_done = 0;          // steps of m_history in force; those after it can be redone
    bool m_backedUp = false; // the numbered backup of this run is made
};
