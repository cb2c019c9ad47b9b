#pragma once

#include "Clock.h"
#include "CommandContext.h"

#include <QString>
#include <QStringList>

#include <cstdio>

// The command-line tool: the window's answers for scripts and terminals, from
// the same definition files. Reads files; only verify-holidays --write
// writes one (Holiday.TXT, after a numbered backup). The commands and their
// options are the tables of CommandTable.h; TCommandLine reads the arguments
// against them, UsageText() is --help.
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
