#pragma once

#include "DiagnosticSink.h"
#include "YearArray.h"

#include <QStringList>

#include <cstdint>
#include <span>

// Syunbun.TXT / Syuubun.TXT: runs of equinox days, one run per line: a
// four-digit start year, white space, then two-digit days separated by commas
// for that year and the years after it, for example "2016 20,20,21,21".

// Stores the day of each year named by the lines into days (the caller has put
// the defaults in place). Bad lines are reported as errors; what a line stored
// before its fault stays stored. counts, when given, holds one number per
// line: how many equal lines of the file it stands for (TCleanLineRuns); what
// is reported about a line is reported that often.
void ReadEquinoxFile(const QStringList& lines, TYearArray<std::uint8_t>& days, TDiagnosticSink& messages,
                     std::span<const std::uint32_t> counts = {});
