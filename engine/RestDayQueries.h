#pragma once

#include "CalendarModel.h"

// The two questions the program asks the engine. Dates must lie in
// FirstDate .. LastDate.

// The weekly rules ([Holiday of Week]) make the day a rest day.
bool IsWeeklyRestDay(const TCalendarModel& model, TDate date);

// Final classification: a forced working day never rests, a weekly rest day
// does, otherwise the day table's rest-day flag decides. Computes the day's
// year first when needed.
bool IsRestDay(TCalendarModel& model, TDate date);

// Rest days among fromDate + 1 .. toDate, or fromDate .. toDate when
// includeStartDay ("開始日を日数に含める") is on; 0 when the period is empty.
// Years are computed as a day-by-day walk of IsRestDay would compute them
// (ascending from the first examined day); the answer then comes from running
// totals instead of a walk.
int CountRestDays(TCalendarModel& model, TDate fromDate, TDate toDate, bool includeStartDay);

// The same count for a caller that has the years at hand (a batch of
// periods read from their written dates): firstYear is the year of the first
// day examined (fromDate + 1, or fromDate with includeStartDay), lastYear the
// year of toDate; both are ignored when the period is empty. The same years
// are computed as by the call above.
int CountRestDays(TCalendarModel& model, TDate fromDate, TDate toDate, bool includeStartDay, int firstYear,
                  int lastYear);

// The same count for readers on several threads: the answer when the running
// totals of firstYear .. lastYear are valid and their sums built
// (PrepareConcurrentCounts), or -1 when a year would have to be computed
// first. It changes nothing, so that any number of threads may ask at once
// while no thread changes the model.
inline int CountRestDaysIfReady(const TCalendarModel& model, TDate fromDate, TDate toDate, bool includeStartDay,
                                int firstYear, int lastYear)
{
    const TDate first = includeStartDay ? fromDate : fromDate + 1;
    if (first > toDate)
        return 0;
    const TRestDayTotals& totals = model.Totals();
    if (!totals.AreSumsBuilt() || !totals.AreYearsValid(firstYear, lastYear))
        return -1;
    return totals.CountBuilt(TCalendarModel::DayIndex(first), TCalendarModel::DayIndex(toDate));
}

// Builds what CountRestDaysIfReady reads for every valid year; call it after
// any count that may have computed years and before readers ask again.
void PrepareConcurrentCounts(TCalendarModel& model);
