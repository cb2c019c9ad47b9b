#pragma once

#include "CalendarModel.h"
#include "LinePack.h"
#include "DiagnosticSink.h"

#include <QCollator>
#include <QStringList>

// The [Holiday of Week] section: one weekly rest day per line.
//   Sun                        every Sunday
//   2Sat                       the second Saturday of every month (week numbers 1-4)
//   Sat,1992/5/1-*             every Saturday from 1992-05-01 on
//   4Sat,1989/1/1-1992/4/30,2002/4/1-*   the fourth Saturday in two periods

// Sorts the lines in place with the collator (case-insensitive, the user
// locale's order), then fills WeeklyEntries and WeekdayHeads of the model,
// which the caller has reset (all heads -1, WeeklyEntryCount 1). Problems are
// reported as errors or warnings; parsing always goes on.
void ParseWeeklyRestLines(QStringList& lines, TCalendarModel& model, TDiagnosticSink& messages,
                          const QCollator& collator);

// The same for lines kept in a pack, which stays as it is: the lines are
// read in the collator's order, each as often as the pack counts it, as the
// equal lines it stands for would be read one after the other.
void ParseWeeklyRestLines(const TLinePack& lines, TCalendarModel& model, TDiagnosticSink& messages,
                          const QCollator& collator);

// Links the entry just written at WeeklyEntryCount into the chain of weekday
// (1..7), keeping the chain ordered by non-increasing period length, and
// advances WeeklyEntryCount (growing the array by 10 when it is full). When the
// weekday already rests every week the entry is dropped with a warning.
void LinkWeeklyEntry(TCalendarModel& model, int weekday, const QString& line, TDiagnosticSink& messages);
