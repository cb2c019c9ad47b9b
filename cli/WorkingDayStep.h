#pragma once

#include "CalendarModel.h"

#include <QString>

#include <optional>

// The answer of "after DATE N", shared by the after command and batch --after:
// the day N working days after DATE (before it for a negative N), DATE itself
// not counted, N = 0 giving DATE (AddWorkingDays).
namespace WorkingDayStep {

// N as written: a whole number with an optional sign, in the range of a
// 64-bit integer. Nothing, with the reason "日数は整数で指定して下さい: N", for
// any other text.
std::optional<long long> ParseCount(const QString& text, QString& reason);

// The answer, within FirstDate .. LastDate; nothing, with the reason
// "答えが 1601/1/1 から 2999/12/31 の範囲を超えます。", when it would lie beyond.
std::optional<TDate> Answer(TCalendarModel& model, TDate date, long long n, QString& reason);

} // namespace WorkingDayStep
