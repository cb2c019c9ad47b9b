#pragma once

#include "Clock.h"
#include "CommandContext.h"

#include <QString>
#include <QStringList>

#include <cstdio>

// The command-line tool: the window's answers for scripts and terminals, from
// the same definition files. Reads files; only verify-holidays --write
// writes one (Holiday.TXT, after a numbered backup).
//   count FROM TO [--count-start-day] [--ignore-national] [--json]
//   list YEAR
//   after DATE N
//   is-rest DATE [--json]   (exit 0 rest day, 1 working day)
//   days FROM TO [--rest-only] [--json]
//   check
//   batch [--input FILE] [--count-start-day] [--ignore-national] [--json] [--era]
//   batch --after [--input FILE] [--ignore-national] [--json] [--era]   (lines "DATE,N")
//   ics FROM_YEAR [TO_YEAR] [--include-weekly] [--working-days] [--ignore-national]
//   verify-holidays LIST [--names] [--json] [--write]   (THolidayListCommand)
//   calendar YEAR --output FILE [--fiscal [--start-month M]] [--hours H:MM] [--title NAME]
//            [--paper a4|a3] [--portrait]   (the year page as .pdf, .png or .svg)
// Exit status: 0 answered, 1 check found problems, batch met bad lines or
// verify-holidays found differences, 2
// wrong usage, unknown name, date out of range, unreadable file or output
// that could not be written.
class TCountTool {
public:
    TCountTool(const TClock& clock, std::FILE* out, std::FILE* err);

    int Run(const QStringList& arguments);
    // The drawing module the calendar command writes its page through.
    void SetPageModule(const TPageModule* module) { m_context.SetPageModule(module); }

private:
    // Run without the final check of the output.
    int RunCommand(const QStringList& arguments);

    TCommandContext m_context;
};
