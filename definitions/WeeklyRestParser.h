#pragma once

#include "CalendarModel.h"
#include "MessageBoxes.h"

#include <QCollator>
#include <QStringList>

#include <cstdint>
#include <vector>

// The [Holiday of Week] section: one weekly rest day per line.
//   Sun                        every Sunday
//   2Sat                       the second Saturday of every month (week numbers 1-4)
//   Sat,1992/5/1-*             every Saturday from 1992-05-01 on
//   4Sat,1989/1/1-1992/4/30,2002/4/1-*   the fourth Saturday in two periods

// Sorts the lines in place with the collator (case-insensitive, the user
// locale's order), then fills WeeklyEntries and WeekdayHeads of the model,
// which the caller has reset (all heads -1, WeeklyEntryCount 1). Problems are
// reported as errors or warnings; parsing always goes on. counts, when
// given, holds one number per line: how many equal lines of the file it
// stands for (TCleanLineRuns); it is sorted along with the lines, and each
// line is read that many times, as the lines it stands for would be.
void ParseWeeklyRestLines(QStringList& lines, TCalendarModel& model, TMessageBoxes& messages,
                          const QCollator& collator, std::vector<std::uint32_t> counts = {});

// Links the entry just written at WeeklyEntryCount into the chain of weekday
// (1..7), keeping the chain ordered by non-increasing period length, and
// advances WeeklyEntryCount (growing the array by 10 when it is full). When the
// weekday already rests every week the entry is dropped with a warning.
void LinkWeeklyEntry(TCalendarModel& model, int weekday, const QString& line, TMessageBoxes& messages);
