/*
 * Holds what one run works with: the settings file, the rules in the calendar model and the named
 * dates of Day.TXT. SetFolders has to come before the settings are read, since their path and the
 * default definition paths come from the folders. RequestReload leads through m_reload to
 * ReloadOnce, which puts LoadRules between aiming the watch and acknowledging what was read. Named
 * dates take a path of their own: m_namedDatesRead tells whether they are answered from memory or
 * the file has to be read first.
 */
#include "Session.h"

#include "DataFolder.h"
#include "DiagnosticSink.h"
#include "FileDiagnostics.h"
#include "NamedDates.h"
#include "QDateSerial.h"
#include "RuleFilesWatch.h"
#include "SpecialdayEditing.h"
#include "TextFile.h"

#include <QFileInfo>

// The special day editing gets a session still under construction; that holds because its
// constructor only stores the reference.
TSession::TSession(const TClock& clock, TDiagnosticSink& diagnostics, TCalendarModel* model, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_diagnostics(diagnostics)
    , m_model(model)
    , m_reload([this] { ReloadOnce(); })
    , m_namedDates(std::make_unique<TNamedDates>(clock, DefinitionCollator()))
    , m_specialdayEditing(std::make_unique<TSpecialdayEditing>(*this))
{
}

// Defined here because the header only forward declares types held by unique_ptr members, and
// deleting them needs the full types.
TSession::~TSession() = default;

TDefinitionPaths TSession::ReadOnlyPaths(const TSessionFolders& folders, QString& settingsProblem)
{
    TIniFile settings;
    try {
        settings.Load(folders.SettingsPath);
    } catch (const TFileError& e) {
        settingsProblem = e.Message();
    }
    TAppSettings defaults;
    defaults.Paths = DefinitionPathsIn(folders.DataFolder);
    TDefinitionPaths paths = TAppSettings::Read(settings, defaults).Paths;
    // Decided file by file, so the result can mix both folders. A path from the settings whose
    // file is gone is replaced as well.
    if (!folders.StandardFilesFolder.isEmpty()) {
        const TDefinitionPaths shipped = DefinitionPathsIn(folders.StandardFilesFolder);
        for (const DefinitionFileInfo& file : DefinitionFiles())
            if (!QFileInfo::exists(paths[file.File]))
                paths[file.File] = shipped[file.File];
    }
    return paths;
}

bool TSession::LoadSettings(QString& problem)
{
    try {
        m_settingsFile.Load(m_folders.SettingsPath);
    } catch (const TFileError& e) {
        m_settingsUnreadable = true;
        problem = e.Message();
        return false;
    }
    return true;
}

TAppSettings TSession::ReadSettings(TAppSettings defaults) const
{
    defaults.Paths = DefinitionPathsIn(m_folders.DataFolder);
    return TAppSettings::Read(m_settingsFile, defaults);
}

bool TSession::WriteSettings(const TAppSettings& now, QString& problem, QStringList& refused)
{
    if (m_settingsUnreadable)
        return false;
    // The file as it is now, with whatever was edited in it by hand meanwhile;
    // only what changed since the start goes into it.
    TIniFile onDisk;
    try {
        onDisk.Load(m_folders.SettingsPath);
        refused = now.WriteChanges(onDisk, m_settingsFile, m_folders.SettingsPath);
        onDisk.Save(m_folders.SettingsPath);
    } catch (const TFileError& e) {
        problem = e.Message();
        return false;
    }
    m_settingsFile = onDisk; // a later write compares with what this one wrote
    // Refused values do not hold back the others: the file is already saved here, and false only
    // says that some values are not in it.
    return refused.isEmpty();
}

void TSession::ProvisionDataFolder() const
{
    ::ProvisionDataFolder(m_folders.DataFolder, m_folders.StandardFilesFolder, m_paths);
}

TCalendarModel& TSession::Model()
{
    if (!m_model) {
        m_ownModel = std::make_unique<TCalendarModel>();
        m_model = m_ownModel.get();
        m_model->IgnoreNational = m_ignoreNational;
    }
    return *m_model;
}

void TSession::SetIgnoreNational(bool ignore)
{
    // Kept in the session too, because the model may not exist yet; Model() hands the value on
    // when it makes one.
    m_ignoreNational = ignore;
    if (m_model)
        m_model->IgnoreNational = ignore;
}

bool TSession::LoadRules()
{
    TCalendarModel& model = Model();
    model.ResetDayTable();
    try {
        LoadDefinitionFiles(model, m_lines, m_paths, m_diagnostics, DefinitionCollator());
    } catch (const TFileError& e) {
        m_rulesProblem = e.Message();
        return false;
    }
    m_rulesProblem.clear();
    return true;
}

void TSession::RequestReload()
{
    m_reload.Request();
}

void TSession::WatchRuleFiles(int quietMs)
{
    // The unique_ptr is the sole owner, so the watch gets no QObject parent. A second call
    // replaces the watch, and the old connection ends with the old object.
    m_watch = std::make_unique<TRuleFilesWatch>(nullptr, quietMs);
    m_watch->Aim(m_paths);
    connect(m_watch.get(), &TRuleFilesWatch::Changed, this, &TSession::RequestReload);
}

void TSession::ReloadOnce()
{
    QList<TFileStamp> read;
    if (m_watch) {
        m_watch->Aim(m_paths); // the options may have changed them
        // Taken before LoadRules, so that a file saved while it is being read differs from its
        // acknowledged stamp. Stamps taken afterwards would pass that change off as read.
        read = m_watch->CurrentStamps();
    }
    LoadRules();
    if (m_watch)
        m_watch->Acknowledge(read);
    emit RulesReloaded();
}

bool TSession::ReadNamedDates(QString& problem)
{
    // Set even when the read fails, since the list is then loaded empty; NamedDatesOnDemand takes
    // it back for its own failures.
    m_namedDatesRead = true;
    m_namedDates->NamedDateList.clear();
    bool read = true;
    const QString& path = m_paths[DefinitionFile::Day];
    try {
        m_namedDates->NamedDateList = ReadTextFile(path).Lines;
    } catch (const TFileError& e) {
        problem = e.Message();
        read = false;
    }
    TFileDiagnostics inDayFile(m_diagnostics, path);
    m_namedDates->LoadNamedDates(inDayFile);
    return read;
}

bool TSession::ReplaceNamedDatesFrom(const QString& path, QString& problem)
{
    m_paths[DefinitionFile::Day] = path; // also when it cannot be read
    // Read into a local list first, so that a failure leaves the names in use untouched.
    QStringList lines;
    try {
        lines = ReadTextFile(path).Lines;
    } catch (const TFileError& e) {
        problem = e.Message();
        return false;
    }
    ReplaceNamedDates(lines);
    return true;
}

void TSession::ReplaceNamedDates(const QStringList& lines)
{
    m_namedDatesRead = true;
    m_namedDates->NamedDateList = lines;
    TFileDiagnostics inDayFile(m_diagnostics, m_paths[DefinitionFile::Day]);
    m_namedDates->LoadNamedDates(inDayFile);
}

const TNamedDates* TSession::NamedDatesOnDemand(QString& reason)
{
    // Asked before the remembered failure, so names that arrive later through ReplaceNamedDates
    // are served despite it.
    if (m_namedDatesRead)
        return m_namedDates.get();
    if (!m_namedDatesProblem.isEmpty()) { // tried before: not read again for every date
        reason = m_namedDatesProblem;
        return nullptr;
    }
    QString problem;
    if (!ReadNamedDates(problem)) {
        m_namedDatesRead = false;
        m_namedDatesProblem = problem;
        reason = problem;
        return nullptr;
    }
    return m_namedDates.get();
}

bool TSession::IsKnownName(const QString& text) const
{
    // Day words need no file, so they are settled before Day.TXT is opened.
    if (DayWordOffset(text))
        return true;
    if (m_namedDatesRead)
        return m_namedDates->IndexOfName(text) >= 0;
    try {
        return TNamedDates::IndexOfNameIn(ReadTextFile(m_paths[DefinitionFile::Day]).Lines, text) >= 0;
    } catch (const TFileError&) {
        return false;
    }
}

TDateArgument TSession::ResolveDate(const QString& text)
{
    return ResolveDateArgument(text, SerialFromQDate(m_clock.Today()),
                               [this](QString& reason) { return NamedDatesOnDemand(reason); });
}

bool TSession::SetYearSettings(const TYearCalendarSettings& settings)
{
    // Both checks come before the assignment, so a refused call cannot leave half of the new
    // settings behind.
    if (settings.FiscalStartMonth < 1 || settings.FiscalStartMonth > 12)
        return false;
    if (settings.WorkdayMinutes != NoWorkdayMinutes &&
        (settings.WorkdayMinutes < 0 || settings.WorkdayMinutes > MaxWorkdayMinutes))
        return false;
    if (settings == m_yearSettings)
        return true;
    m_yearSettings = settings;
    emit YearSettingsChanged();
    return true;
}

TYearSpan TSession::YearSpan(int year, bool fiscal) const
{
    // With start month 4, year 2024 gives {2024, 4} when fiscal and {2024, 1} otherwise.
    return {year, fiscal ? m_yearSettings.FiscalStartMonth : 1};
}

TYearFigures TSession::YearFigures(TYearSpan span)
{
    return YearFigures(span, m_yearSettings.WorkdayMinutes);
}

TYearFigures TSession::YearFigures(TYearSpan span, int workdayMinutes)
{
    // Model() makes the model if there is none, so figures asked for before LoadRules on a
    // session's own model rest on no file's rules.
    return ComputeYearFigures(Model(), span, workdayMinutes);
}

TSpecialdayChange TSession::MarkDays(TDate first, TDate last, bool toRest, const QString& name)
{
    return m_specialdayEditing->MarkDays(first, last, toRest, name);
}
