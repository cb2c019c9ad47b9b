#pragma once

#include "Clock.h"
#include "DefinitionLoader.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

class TSession;
class TStderrDiagnostics;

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
// Exit status: 0 answered, 1 check found problems, batch met bad lines or
// verify-holidays found differences, 2
// wrong usage, unknown name, date out of range, unreadable file or output
// that could not be written.
class TCountTool {
public:
    TCountTool(const TClock& clock, std::FILE* out, std::FILE* err);
    ~TCountTool();

    int Run(const QStringList& arguments);

private:
    struct TOptions;

    // Run without the final check of the output.
    int RunCommand(const QStringList& arguments);

    int Count(const TOptions& options);
    int List(const TOptions& options);
    // list --json: one JSON object a line for each day of the year.
    int ListJson(int year, bool era);
    int After(const TOptions& options);
    int IsRest(const TOptions& options);
    int Days(const TOptions& options);
    int Check(const TOptions& options);
    int Batch(const TOptions& options);
    int Ics(const TOptions& options);
    int VerifyHolidays(const TOptions& options);

    // Loads the four rule files; false (with the error printed) when one cannot be read.
    bool LoadRules();
    // A date argument (TDateArgument): a written date or the name of a named
    // date. name receives the named date's name, empty for a written date.
    // When it is not a date, false with the reason in *error, or printed when
    // error is null.
    bool ResolveDate(const QString& argument, TDate& date, QString& name, QString* error = nullptr);

    // The five files to read, from the options, the settings and the folders.
    TDefinitionPaths ResolvePaths(const TOptions& options) const;
    void Print(const QString& text) const;
    int Fail(const QString& message) const; // prints to stderr, returns 2

    const TClock& m_clock;
    std::FILE* m_out;
    std::FILE* m_err;
    std::unique_ptr<TStderrDiagnostics> m_diagnostics;
    std::unique_ptr<TSession> m_session; // made once the command is known
};
