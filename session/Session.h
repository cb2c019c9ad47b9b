#pragma once

#include "AppSettings.h"
#include "CalendarModel.h"
#include "CoalescedReload.h"
#include "DateArgument.h"
#include "DefinitionLoader.h"
#include "IniFile.h"
#include "YearCalendarSettings.h"
#include "YearFigures.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class TClock;
class TDiagnosticSink;
class TNamedDates;
class TRuleFilesWatch;
class TSpecialdayEditing;
struct TSpecialdayChange;

// Where the session finds its files.
struct TSessionFolders {
    QString DataFolder;          // the per-user data folder, ends with "/"
    QString SettingsPath;        // Quorvane.INI in it
    QString StandardFilesFolder; // the standard files shipped with the program; may be empty
};

// The definition files as both front ends work with them: their paths, the
// settings file that keeps the paths, the rules and the named dates read from
// them. Every problem found inside a file goes to the diagnostics sink, naming
// the file; a file that cannot be read is answered with its path and reason
// for the front end to show.
class TSession : public QObject {
    Q_OBJECT
public:
    // model: the calendar model the rules are loaded into; null: the session
    // makes its own when the rules are first loaded (about 2 MB, which a
    // command that reads no rules never pays for). The current year of the
    // named dates is the clock's year now.
    TSession(const TClock& clock, TDiagnosticSink& diagnostics, TCalendarModel* model = nullptr,
             QObject* parent = nullptr);
    ~TSession() override;

    // The paths a reader that never writes uses: the current paths of the
    // settings file, else the standard paths in the data folder; a file that
    // is not there is read from the standard files shipped with the program.
    // A settings file that exists but cannot be read is passed over as a
    // missing one is, with the reason in settingsProblem.
    static TDefinitionPaths ReadOnlyPaths(const TSessionFolders& folders, QString& settingsProblem);

    const TClock& Clock() const { return m_clock; }

    // --- The program's own folder and settings ---
    void SetFolders(const TSessionFolders& folders) { m_folders = folders; }
    const TSessionFolders& Folders() const { return m_folders; }
    // Reads the settings file; a missing one reads as all defaults. One that
    // exists but cannot be read also does: false with the reason, and the file
    // is then never written (WriteSettings), so that nothing kept in it is lost.
    bool LoadSettings(QString& problem);
    // The settings as read, each missing or bad key taken from defaults; the
    // paths of defaults are the standard paths in the data folder.
    TAppSettings ReadSettings(TAppSettings defaults) const;
    // Writes the keys that changed since the start into the settings file as
    // it is on disk now (TAppSettings::WriteChanges), keeping whatever was
    // edited in it by hand meanwhile. False with the reason in problem when it
    // cannot be written; false with refused holding one message per value that
    // could not be written; false with neither when the file could not be read
    // at start.
    bool WriteSettings(const TAppSettings& now, QString& problem, QStringList& refused);
    // The first-run copies of the standard files to the current paths.
    void ProvisionDataFolder() const;

    // --- Paths ---
    const TDefinitionPaths& Paths() const { return m_paths; }
    void SetPaths(const TDefinitionPaths& paths) { m_paths = paths; }

    // --- Rules ---
    void SetIgnoreNational(bool ignore);
    // Clears the day table and reads the four rule files anew. False when one
    // cannot be read: the rules are then incomplete, RulesProblem says why.
    bool LoadRules();
    // Empty while the rules are complete; otherwise the file that could not
    // be read and the reason.
    const QString& RulesProblem() const { return m_rulesProblem; }
    TCalendarModel& Model();
    const TDefinitionLines& Lines() const { return m_lines; }
    // The one reload: LoadRules, then RulesReloaded (also after a failure).
    // A reload asked for while one runs (from inside what its listeners or the
    // sink do) runs once after it, never inside it.
    void RequestReload();
    bool IsReloading() const { return m_reload.IsRunning(); }
    // From now on a change of a rule file on disk, by any program, asks for
    // a reload once quietMs have passed without more changes. Each reload
    // aims the watch at the paths it reads, so that a change it has read is
    // no change. A session that never calls this watches nothing.
    void WatchRuleFiles(int quietMs = 300);
    // The watch; null until WatchRuleFiles.
    const TRuleFilesWatch* RuleFilesWatch() const { return m_watch.get(); }

    // --- Named dates ---
    // The named dates; today alone until read.
    TNamedDates& NamedDates() { return *m_namedDates; }
    const TNamedDates& NamedDates() const { return *m_namedDates; }
    // Reads Day.TXT from the current path: false with the reason (path and
    // reason) when it cannot be read; the list is then today alone.
    bool ReadNamedDates(QString& problem);
    // Takes path as the Day.TXT path and reads it: false with the reason when
    // it cannot be read, and then the named dates stay as they were.
    bool ReplaceNamedDatesFrom(const QString& path, QString& problem);
    // The entry lines just written to Day.TXT become the named dates.
    void ReplaceNamedDates(const QStringList& lines);
    // For a reader: the named dates, read the first time they are asked for;
    // null with the reason when the file cannot be read, which is then not
    // tried again.
    const TNamedDates* NamedDatesOnDemand(QString& reason);
    // Why Day.TXT could not be read on demand; empty while it could or was not tried.
    const QString& NamedDatesProblem() const { return m_namedDatesProblem; }
    // Whether text is a name in Day.TXT, reporting nothing: read quietly when
    // the named dates were not read yet, and an unreadable file knows no names.
    bool IsKnownName(const QString& text) const;

    // A date argument (ResolveDateArgument), the named dates read when it is a name.
    TDateArgument ResolveDate(const QString& text);

    // --- The year calendar ---
    // Its settings (Quorvane.INI [YearCalendar]); the program applies what it
    // read at start and writes them back with the other settings at exit.
    const TYearCalendarSettings& YearSettings() const { return m_yearSettings; }
    // Takes new settings; YearSettingsChanged when they differ. A start month
    // outside 1..12 or minutes outside 0..MaxWorkdayMinutes (other than
    // NoWorkdayMinutes) are not taken: false, nothing changes.
    bool SetYearSettings(const TYearCalendarSettings& settings);
    // The calendar year, or with fiscal the 年度 from the settings' start month
    // that starts in year.
    TYearSpan YearSpan(int year, bool fiscal) const;
    // The figures of a span in range (IsSpanInRange) by the rules as loaded,
    // with the working day's time of the settings, or with workdayMinutes
    // when it is given (the CLI's --hours).
    TYearFigures YearFigures(TYearSpan span);
    TYearFigures YearFigures(TYearSpan span, int workdayMinutes);
    // Changing rest days in Specialday.TXT with an undo history of this run
    // (TSpecialdayEditing); MarkDays is its intent: every day of first .. last
    // becomes a rest day (toRest) or a working day, the rules reloading after.
    TSpecialdayEditing& SpecialdayEditing() { return *m_specialdayEditing; }
    TSpecialdayChange MarkDays(TDate first, TDate last, bool toRest, const QString& name = QString());

signals:
    // The year calendar's settings changed (SetYearSettings).
    void YearSettingsChanged();
    // A reload has ended, also after a failure (RulesProblem then says why).
    void RulesReloaded();

private:
    void ReloadOnce();

    const TClock& m_clock;
    TDiagnosticSink& m_diagnostics;
    TCalendarModel* m_model;
    std::unique_ptr<TCalendarModel> m_ownModel;
    bool m_ignoreNational = false;
    TYearCalendarSettings m_yearSettings;
    TSessionFolders m_folders;
    TIniFile m_settingsFile; // as read at start, then as last written
    bool m_settingsUnreadable = false;
    TDefinitionPaths m_paths;
    TDefinitionLines m_lines;
    QString m_rulesProblem;
    TCoalescedReload m_reload;
    std::unique_ptr<TNamedDates> m_namedDates;
    bool m_namedDatesRead = false;
    QString m_namedDatesProblem;
    std::unique_ptr<TRuleFilesWatch> m_watch;
    std::unique_ptr<TSpecialdayEditing> m_specialdayEditing;
};
