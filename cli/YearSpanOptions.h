#pragma once

#include "CommandOptions.h"
#include "YearFigures.h"

#include <QString>

// The year a command of the year calendar (summary, calendar) is about, read
// from its argument and options: YEAR (a Western or era year), --fiscal for
// the 年度 from --start-month M (1..12, default 4) and --hours H:MM
// (ParseWorkdayHours). False with the message for the user in error.
struct TYearSpanOptions {
    TYearSpan Span;
    bool Fiscal = false;
    int WorkdayMinutes = NoWorkdayMinutes;
};
bool ReadYearSpanOptions(const TCommandOptions& options, TYearSpanOptions& read, QString& error);

// The span's heading: "2027年", "2027年度"; with era "2027年（令和9年）",
// "2027年度（令和9年度）" (the era year of the 年度's first day).
QString YearSpanHeading(const TYearSpanOptions& read, bool era);
