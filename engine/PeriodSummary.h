#pragma once

#include "CalendarModel.h"

// What the period display shows for two dates: the days from the earlier to
// the later date, their split into working and rest days with the shares in
// percent, and the period in years and months.
struct TPeriodSummary {
    TDate From{};        // the earlier of the two dates
    TDate To{};           // the later one
    int Days = 0;           // To - From, plus one with the start day counted
    int RestDays = 0;
    int WorkingDays = 0;    // Days - RestDays
    int RestPercent = 0;    // RestDays * 100 / Days, truncated; 0 when Days is 0
    int WorkingPercent = 0; // truncated on its own, so the two may add up to 99
    int Years = 0;
    int Months = 0;         // 0..11
};

// Either order of the two dates gives the same summary. Both dates must lie in
// the supported range.
TPeriodSummary SummarizePeriod(TCalendarModel& model, TDate a, TDate b, bool includeStartDay);

// Whole months between two dates (from <= to): month difference, minus one when
// the day of month goes back (the days then counting as d + 30), plus one when
// 24 or more days remain. Split into years and months.
void YearsAndMonths(TDate from, TDate to, int& years, int& months);
