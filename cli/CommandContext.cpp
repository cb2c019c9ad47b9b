/*
 * Holds what the commands share and turns failures into a message on stderr with exit code 2. Open
 * comes first: it creates the session that LoadRules, ResolveDate and ResolvePeriod use without a
 * check. These flush the gathered diagnostics before they print their own error, so messages
 * appear in the order the problems arose.
 */
#include "CommandContext.h"

#include "AppFolders.h"
#include "CommandText.h"
#include "Session.h"
#include "StderrDiagnostics.h"

TCommandContext::TCommandContext(const TClock& clock, std::FILE* out, std::FILE* err)
    : m_clock(clock)
    , m_out(out)
    , m_err(err)
    , m_diagnostics(std::make_unique<TStderrDiagnostics>(err))
{
}

// Defined here, where the session and diagnostics types are complete, since the header only
// declares them and unique_ptr needs the full type to delete.
TCommandContext::~TCommandContext() = default;

void TCommandContext::Open(const TCommandOptions& options)
{
    m_session = std::make_unique<TSession>(m_clock, *m_diagnostics);
    m_session->SetFolders({AppFolders::DataFolder(), AppFolders::SettingsPath(), AppFolders::StandardFilesFolder()});
    m_session->SetIgnoreNational(options.IgnoreNational);
    m_session->SetFolders({AppFolders::DataFolder(), AppFolders::SettingsPath(), AppFolders::StandardFilesFolder()});
    // Comes after SetFolders, because ResolvePaths reads the folders back from the session.
    m_session->SetPaths(ResolvePaths(options));
}

void TCommandContext::Print(const QString& text) const
{
    WriteLine(m_out, text);
}

int TCommandContext::Fail(const QString& message) const
{
    WriteLine(m_err, QStringLiteral("quorvane-count: ") + message);
    return 2;
}

TDefinitionPaths TCommandContext::ResolvePaths(const TCommandOptions& options) const
{
    TDefinitionPaths paths;
    if (!options.DataFolder.isEmpty()) {
        // A named data folder replaces the settings altogether: they are not read, so a broken
        // settings file is not reported either.
        paths = DefinitionPathsIn(options.DataFolder);
    } else {
        // As the program reads them, without ever writing: a settings file
        // that exists but cannot be read is said and otherwise passed over.
        QString settingsProblem;
        paths = TSession::ReadOnlyPaths(m_session->Folders(), settingsProblem);
        if (!settingsProblem.isEmpty())
            WriteLine(m_err, QStringLiteral("quorvane-count: ") + settingsProblem);
    }
    // Overrides go last and one by one, so a file named by an option wins over either source while
    // the others keep their paths. An empty override counts as not given.
    for (const DefinitionFileInfo& file : DefinitionFiles())
        if (!options.FileOverrides[file.File].isEmpty())
            paths[file.File] = options.FileOverrides[file.File];
    return paths;
}

bool TCommandContext::LoadRules()
{
    const bool loaded = m_session->LoadRules();
    m_diagnostics->Flush(); // the messages about the files before a missing one come first
    if (!loaded)
        Fail(m_session->RulesProblem());
    return loaded;
}

bool TCommandContext::ResolveDate(const QString& argument, TDate& date, QString& name, QString* error)
{
    const TDateArgument resolved = m_session->ResolveDate(argument);
    m_diagnostics->Flush();
    // On failure date and name are left as they were.
    if (!resolved.Date) {
        if (error)
            *error = resolved.Reason;
        else
            Fail(resolved.Reason);
        return false;
    }
    date = *resolved.Date;
    name = resolved.Name;
    return true;
}

bool TCommandContext::ResolvePeriod(const QStringList& arguments, TDate& from, TDate& to, QString& fromName,
                                    QString& toName)
{
    // Needs two arguments. Stops at the first failure, so only one error is printed and the rules
    // are not loaded for a wrong date; from may already be set when to fails.
    return ResolveDate(arguments[0], from, fromName) && ResolveDate(arguments[1], to, toName) && LoadRules();
}
