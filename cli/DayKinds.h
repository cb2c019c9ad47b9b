#pragma once

#include "DefinitionLoader.h"
#include "NamedRestDays.h"

#include <QString>

#include <vector>

// What one day is, with the kinds and names the iCalendar export gives:
// 祝日, 振替休日, 国民の休日, 休日, 週休日 and 出勤日 (a forced working day), and
// 平日 without a name for an ordinary working day.
struct TDayKind {
    TDate Date{};
    bool Rest = false;
    QString Kind;
    QString KindCode; // RestDayKindCode, or "working" for an ordinary working day
    QString Name; // empty for an ordinary working day
};

// Every day of from .. to (FirstDate <= from <= to <= LastDate), in date order.
std::vector<TDayKind> DayKinds(TCalendarModel& model, const TDefinitionLines& lines, TDate from, TDate to);
