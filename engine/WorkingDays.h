#pragma once

#include "CalendarModel.h"

#include <optional>

// The day that lies n working days after date (n < 0: before it), the date
// itself not counted; n = 0 gives the date. No date when the answer would
// leave FirstDate .. LastDate. Like a spreadsheet's WORKDAY, with our rules.
//
// The answer and the years computed are those of a walk that steps one day at
// a time and asks IsRestDay of each (computing a year when it first reaches
// it): when every year the walk would reach has valid running totals, the
// answer is found by a search over them in constant time whatever n; else the
// years are taken one by one in the walk's order, each computed as the walk
// reaches it and counted from its totals.
std::optional<TDate> AddWorkingDays(TCalendarModel& model, TDate date, long long n);

// The same answer for readers on several threads, changing nothing: Answer
// with the day, OutOfRange when the answer would leave the range, or NotReady
// when a year the walk reaches has no valid totals or the sums are not built
// (PrepareConcurrentCounts); then AddWorkingDays must answer on the thread
// that owns the model.
enum class TWorkingDayStep { Answer, OutOfRange, NotReady };
TWorkingDayStep AddWorkingDaysIfReady(const TCalendarModel& model, TDate date, long long n, TDate& answer);
