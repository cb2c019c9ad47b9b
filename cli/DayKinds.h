#pragma once

#include "DefinitionLoader.h"
#include "NamedRestDays.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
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

// The same days handed to visit one at a time, without a list of them: Kind
// is the day's rest-day kind, nothing for an ordinary working day (平日), and
// Name views the name as NamedRestDays gives it (empty for an ordinary
// working day), valid while lines is.
struct TDayKindView {
    TDate Date;
    bool Rest = false;
    std::optional<TRestDayKind> Kind;
    QStringView Name;
};
void VisitDayKinds(TCalendarModel& model, const TDefinitionLines& lines, TDate from, TDate to,
                   const std::function<void(const TDayKindView& day)>& visit);
// The kind's text: TIcsWriter::CategoryOf, "平日" for an ordinary working day.
QString DayKindText(const std::optional<TRestDayKind>& kind);
// The kind's stable English code: RestDayKindCode, "working" for an ordinary working day.
QString DayKindCode(const std::optional<TRestDayKind>& kind);
