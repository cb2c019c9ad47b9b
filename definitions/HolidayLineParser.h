#pragma once

#include "HolidayEntry.h"
#include "DiagnosticSink.h"

#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

// The holiday rule lines of Holiday.TXT and of the [Special Holiday] and
// [Working Holiday] sections. Forms (no blanks inside a line):
//   1/1            a month/day every year       12/29-1/3      a range (may run over the year end)
//   2019/5/1       one year                     1966-2002/9/15 years      2007-*/5/4 open end
//   1/2Mon         nth weekday                  8/2Week        seven days from the nth Sunday
//   Syunbun        vernal equinox day           Syuubun        autumnal equinox day
//   2019/4/27-2019/5/6            a range given by full dates, laid once
//   4/1-3/31,(2,-5)               a range with a work pattern (>0 rest days, <0 working days)

// Clears the kind flags of every entry, then fills entry i from line i (the
// array holds at least as many entries as there are lines). Each faulty line
// is reported as an error and leaves its entry inactive. counts, when given,
// holds one number per line: how many equal lines of the file line i stands
// for (TCleanLineRuns); what is reported about it is reported that often.
void ParseHolidayLines(const QStringList& lines, std::vector<THolidayEntry>& entries, TDiagnosticSink& messages,
                       std::span<const std::uint32_t> counts = {});

// Parses the counts after ",(" of a work pattern into entry.Pattern; line is
// the whole line, quoted in messages. True when the pattern is valid.
bool ParseWorkPattern(QStringView patternText, const QString& line, THolidayEntry& entry,
                      TDiagnosticSink& messages);
