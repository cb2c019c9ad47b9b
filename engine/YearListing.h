#pragma once

#include "CalendarModel.h"

#include <string>
#include <string_view>
#include <vector>

// The day-by-day listing of one year, as UTF-8 lines: two legend lines, an
// empty line, then one line per day: "m/d" (joined by dateSeparator), a TAB
// and five full-width marks: ○ rest day, 祝 national holiday, 休 rest-day flag,
// the weekday character of a weekly rest day, 出 forced working day; a
// full-width blank where a mark does not apply. Computes the year first.
std::vector<std::string> YearListingLines(TCalendarModel& model, int year, std::string_view dateSeparator);
