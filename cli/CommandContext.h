#pragma once

#include "CommandOptions.h"
#include "DaySerial.h"

#include <QString>

#include <cstdio>
#include <memory>

class TClock;
class TPageModule;
class TSession;
class TStderrDiagnostics;

// What every command of quorvane-count works with: the streams, the clock,
// the session over the definition files the options name, and the problems
// found in those files.
class TCommandContext {
public:
    TCommandContext(const TClock& clock, std::FILE* out, std::FILE* err);
    ~TCommandContext();

    // Opens the session on the five files to read: those the options name,
    // else those of the settings or the data folder (TSession::ReadOnlyPaths).
    void Open(const TCommandOptions& options);

    TSession& Session() { return *m_session; }
    TStderrDiagnostics& Diagnostics() { return *m_diagnostics; }
    const TClock& Clock() const { return m_clock; }
    std::FILE* Out() const { return m_out; }
    std::FILE* Err() const { return m_err; }
    // The drawing module main loaded for the calendar command; null when none was.
    const TPageModule* PageModule() const { return m_pageModule; }
    void SetPageModule(const TPageModule* module) { m_pageModule = module; }

    void Print(const QString& text) const;
    int Fail(const QString& message) const; // prints to stderr, returns 2

    // Loads the four rule files; false (with the error printed) when one cannot be read.
    bool LoadRules();
    // A date argument (TDateArgument): a written date or the name of a named
    // date. name receives the named date's name, empty for a written date.
    // When it is not a date, false with the reason in *error, or printed when
    // error is null.
    bool ResolveDate(const QString& argument, TDate& date, QString& name, QString* error = nullptr);
    // The two date arguments of a period (count, days), then the rules; false
    // (with the error printed) when one is not a date or a rule file cannot
    // be read. The names as ResolveDate gives them; the dates in the order given.
    bool ResolvePeriod(const QStringList& arguments, TDate& from, TDate& to, QString& fromName, QString& toName);

private:
    TDefinitionPaths ResolvePaths(const TCommandOptions& options) const;

    const TClock& m_clock;
    std::FILE* m_out;
    std::FILE* m_err;
    std::unique_ptr<TStderrDiagnostics> m_diagnostics;
    std::unique_ptr<TSession> m_session;
    const TPageModule* m_pageModule = nullptr;
};
