#pragma once

#include "YearFigures.h"

#include <QString>
#include <QStringList>

// The year's figures as the year window, its printed page and the command
// line show them, one text each: 「年間休日 120日」, 「所定労働日数 245日」,
// 「連続勤務 最長12日（2027/4/19～2027/4/30）」 (「連続勤務 なし」 without a working
// day), and when a working day's time is set 「年間所定労働時間 1960:00」 and
// 「1か月平均所定労働時間 163:20」 (H:MM, the average rounded down to the minute).
QStringList YearFigureTexts(const TYearFigures& figures);
