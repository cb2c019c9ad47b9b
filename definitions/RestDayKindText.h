#pragma once

#include "NamedRestDays.h"

#include <QString>

// The word for a kind of day, as the iCalendar export, the command line's
// days and is-rest and the window's calendar give it: 祝日, 振替休日, 国民の休日,
// 休日, 週休日 or 出勤日.
QString RestDayKindText(TRestDayKind kind);

// The stable English code of a kind for JSON ("kind_code"), beside the word:
// national, substitute, in_between, workplace (any other rest day of the
// rules: Specialday.TXT, a range of Holiday.TXT), weekly, forced_working.
// An ordinary working day (平日) is kWorkingDayCode.
QString RestDayKindCode(TRestDayKind kind);
inline constexpr char16_t kWorkingDayCode[] = u"working";
