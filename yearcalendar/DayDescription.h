#pragma once

#include "NamedRestDays.h"

#include <QString>

// The whole day in words, as its tooltip and its accessible name say it:
// the date with its weekday, the kind, and the name where it says more than
// the kind: 「2027年5月3日（月） 祝日 憲法記念日」, 「2027年8月13日（金） 休日 夏季休暇」,
// 「2027年5月1日（土） 週休日」, 「2027年5月6日（木） 出勤日」, 「2027年5月7日（金） 平日」.
// day: what the rules make the date (NamedRestDays), or null for an ordinary
// working day.
QString DayDescription(TDate date, const TNamedRestDay* day);

// 「2027年5月3日（月）」.
QString DayWithWeekday(TDate date);
