#pragma once

#include "CalendarModel.h"

#include <vector>

// The yearly computation: lays the rules of one year into the day table, once
// per year between two loads. Besides the three rule lists it applies the
// Japanese rules that no file expresses: the substitute holiday for a national
// holiday on a Sunday (from 1973-04-14), 4 May as a rest day (1986-2006) and
// the September day between two national holidays (from 1986). With
// model.IgnoreNational on, only the special and working-day lists are laid.

// year: FirstYear .. LastYear. Sets YearComputed[year].
void ComputeYear(TCalendarModel& model, int year);

// Computes every year of firstYear .. lastYear not yet computed, in ascending
// order, as ComputeYear would one by one; the rule lists are prepared once for
// all of them.
void ComputeYears(TCalendarModel& model, int firstYear, int lastYear);

// Sets the flags of one day; days outside FirstDate .. LastDate are dropped.
void MarkDay(TCalendarModel& model, bool asWorkingDay, bool asNational, TDate date);

// Lays the pattern of the entry over firstDay .. lastDay (both inclusive),
// starting from its first count.
void ApplyWorkPattern(TCalendarModel& model, const THolidayEntry& entry, TDate firstDay, TDate lastDay);
