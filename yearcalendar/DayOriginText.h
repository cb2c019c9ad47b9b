#pragma once

#include "SpecialdayEditing.h"

#include <QString>

// The rule that made a day what it is, in the words of the day's tooltip:
// 「Specialday.TXT 12行目 [Special Holiday]: 2027/8/13 # 夏季休暇」,
// 「Holiday.TXT 3行目: 1/1 元日」, 「振替休日の規則」, 「国民の休日の規則」;
// a line the year window wrote says that a click takes it back. Empty for an
// ordinary working day.
QString DayOriginText(const TDayOrigin& origin);
