#pragma once

#include "CalendarModel.h"
#include "DefinitionLoader.h"
#include "HolidayList.h"

#include <QString>

#include <atomic>
#include <vector>

// How the published list and the rules differ on one day.
enum class THolidayDifferenceKind {
    NotInRules, // the list names the day; the rules do not make it a holiday
    NotInList,  // the rules make the day a holiday; the list does not name it
    NameDiffers, // both have the day; the list's name is not the rule line's name
};

struct THolidayDifference {
    TDate Date{};
    THolidayDifferenceKind Kind = THolidayDifferenceKind::NotInRules;
    QString ListName;   // empty for NotInList
    int ListLine = 0;   // line of the list file; 0 for NotInList
    // The name the rules give the day: the trailing comment of RuleLine, or
    // "振替休日" / "国民の休日" for a day of the built-in rules that no line
    // makes. Empty for NotInRules, and where the line has no comment.
    QString RuleName;
    // The Holiday.TXT line that makes the day, as the loader kept it with its
    // comment ("2020/7/23 # 海の日"); empty for NotInRules and for a day that
    // only the built-in rules make.
    QString RuleLine;
    bool operator==(const THolidayDifference&) const = default;
};

struct THolidayListComparison {
    // The years compared, both inclusive: the years of the list's first and
    // last day. The list names every holiday of every year it covers, so a
    // year is compared whole.
    int FirstYear = 0;
    int LastYear = 0;
    int YearCount() const { return LastYear - FirstYear + 1; }
    // In date order, at most one per day.
    std::vector<THolidayDifference> Differences;

    bool Agrees() const { return Differences.empty(); }
    int Count(THolidayDifferenceKind kind) const;
    // The list's days that the rules lack, for adding to Holiday.TXT.
    std::vector<THolidayListDay> MissingDays() const;
};

// True when the list's name of a day agrees with the name a rule line gives
// it: the same name; the list's generic "休日" or "休日（祝日扱い）" (the list's
// words for days without a name of their own) against any; "A（B）" against A
// or B.
bool ListNameMatches(const QString& listName, const QString& ruleName);

// Compares the days of list (which must not be empty) with the days that the
// national-holiday rules make rest days in the years the list covers:
// national holidays, substitute and in-between days, and the rest days of the
// ranges of Holiday.TXT. The rules are lines.HolidayLines with their names
// lines.HolidayNames, parsed afresh (their faults were reported when they were
// loaded) and laid with the built-in rules and the equinox days of equinox;
// nothing of Specialday.TXT (weekly rest days, workplace rest days, forced
// working days) takes part, nor the option "祝日は休まない", nor which years
// equinox has computed.
//
// With compareNames, a day that both have and that a Holiday.TXT line makes is
// a difference when the list's name is not that line's name (its trailing
// comment, exactly). The line is the first in the file that makes the day and
// has a name, else the first that makes it. Days that only the built-in rules
// make have no line and are not compared by name.
//
// cancelled, when given, is read now and then (it may be set from another
// thread): once it is set the comparison stops and returns an empty result.
// Nothing here touches data of another thread but list, lines and equinox's
// equinox days, so it may run on any thread that owns those.
THolidayListComparison CompareHolidayList(const THolidayList& list, const TDefinitionLines& lines,
                                          const TCalendarModel& equinox, bool compareNames,
                                          const std::atomic<bool>* cancelled = nullptr);
