#pragma once

#include "CalendarModel.h"

#include <optional>

// The day that lies n working days after date (n < 0: before it), the date
// itself not counted; n = 0 gives the date. No date when the answer would
// leave FirstDate .. LastDate. Like a spreadsheet's WORKDAY, with our rules.
std::optional<TDate> AddWorkingDays(TCalendarModel& model, TDate date, long long n);
