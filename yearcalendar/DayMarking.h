#pragma once

#include "YearGridContent.h"

#include <QString>
#include <QStringList>

// What a click on a day asks for: the days become rest days (a line of
// [Special Holiday]) or working days (a line of [Working Holiday]).
enum class TDayMark {
    Rest,
    Working,
};

// The year window's changes of days, as the session makes them: each change
// written to Specialday.TXT by its one writer (lock, numbered backup before
// the first change of a run, atomic replace in the file's own encoding and
// line ends, comments kept), then the one reload. The window only asks.
class TDayMarking {
public:
    virtual ~TDayMarking() = default;

    // Empty while days may be changed; otherwise why they may not, for the
    // user (the file shipped with the program, a path that cannot be written).
    virtual QString Refusal() const = 0;
    // Marks every day of days (one change, undone at once); name is the
    // optional name of a rest-day line. False with the reason (path and
    // reason) when it cannot be written: nothing changed.
    virtual bool MarkDays(TDayRange days, TDayMark mark, const QString& name, QString& problem) = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // Steps back (or forward again) through this run's changes; false with
    // the reason when the file cannot be written: nothing changed.
    virtual bool Undo(QString& problem) = 0;
    virtual bool Redo(QString& problem) = 0;
    // The rule line that makes date what it is, for the day's tooltip
    // ("Specialday.TXT [Special Holiday]: 2027/8/13 # 夏季休暇"); empty when
    // no line of a file makes it (an ordinary working day, a national
    // holiday of the built-in rules).
    virtual QString OriginOf(TDate date) const = 0;
};
