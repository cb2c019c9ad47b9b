#pragma once

#include "CalendarModel.h"
#include "DefinitionLoader.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

// The days of a span of years that a calendar shows, each with its kind and
// its name, for the iCalendar export.

enum class TRestDayKind {
    National,   // a national holiday (IsNational)
    Substitute, // made by the substitute-holiday rule
    InBetween,  // made by the in-between rules (21/22 September, 4 May 1986-2006)
    Rest,       // any other rest day by rule (Specialday.TXT, ranges of Holiday.TXT)
    Weekly,     // a weekly rest day and nothing more
    Working,    // a forced working day
};

struct TNamedRestDay {
    TDate Date{};
    TRestDayKind Kind = TRestDayKind::Rest;
    QString Name; // never empty
    bool operator==(const TNamedRestDay&) const = default;
};

struct TNamedRestDayOptions {
    bool IncludeWeekly = false;  // weekly rest days that no other rule makes
    bool IncludeWorking = false; // forced working days
};

// Every rest day of the years firstYear .. lastYear (FirstYear <= firstYear <=
// lastYear <= LastYear), in date order, leaving out days that are rest days
// only by the weekly rules unless options.IncludeWeekly; with
// options.IncludeWorking also the forced working days. The days are exactly
// those the rest-day test answers for (computing the years it needs, and the
// years on either side for the rules that reach over a year end).
//
// A day's name comes from the rule lines and their names that the last load
// of model kept in lines (HolidayLines with HolidayNames, SpecialHolidayLines
// with SpecialHolidayNames): the name of a named Holiday.TXT line that lays the
// day (none while model.IgnoreNational is on), else "振替休日" for a day of the
// substitute rule, "国民の休日" for a day of the in-between rules, else the
// name of a named [Special Holiday] line that lays it, else "休日"; "出勤日"
// for a forced working day. Where several named lines of one file lay a day,
// the name that comes first in the file wins.
std::vector<TNamedRestDay> NamedRestDays(TCalendarModel& model, const TDefinitionLines& lines, int firstYear,
                                         int lastYear, const TNamedRestDayOptions& options);

// The same days handed to visit one at a time, in date order, without a list
// of them: Name views the name's characters, valid while lines is (a name of
// a rule line) or for the whole run (the names of the built-in rules).
struct TNamedRestDayView {
    TDate Date;
    TRestDayKind Kind = TRestDayKind::Rest;
    QStringView Name;
};
void VisitNamedRestDays(TCalendarModel& model, const TDefinitionLines& lines, int firstYear, int lastYear,
                        const TNamedRestDayOptions& options,
                        const std::function<void(const TNamedRestDayView& day)>& visit);

// Whether date is a day of the built-in rules, read from the national-holiday
// flags of the computed cells around it (the years on either side computed):
// a substitute day is the first day that is not a national holiday after a
// run of national holidays reaching back to a Sunday (from 1973-04-14); an
// in-between day is 21 or 22 September between two national holidays (from
// 1986), or 4 May when not a Sunday (1986 to 2006). A national holiday is
// neither.
bool IsSubstituteDay(const TCalendarModel& model, TDate date);
bool IsInBetweenDay(const TCalendarModel& model, TDate date);
