#pragma once

#include "NamedRestDays.h"

#include <QString>

// The word for a kind of day, as the iCalendar export, the command line's
// days and is-rest and the window's calendar give it: 祝日, 振替休日, 国民の休日,
// 休日, 週休日 or 出勤日.
QString RestDayKindText(TRestDayKind kind);
