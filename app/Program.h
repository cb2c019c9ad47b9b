#pragma once

#include "DefinitionLoader.h"
#include "MessageBoxDiagnostics.h"
#include "Session.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TCalendarModel;
class TClock;
class TDocumentOpener;
class TFileAssociations;
class TMainWindow;
class TMessageBoxes;
class TProcessLauncher;

// What the program needs from outside the process.
struct TProgramServices {
    TMessageBoxes& Messages;
    const TClock& Clock;
    const TFileAssociations& Associations;
    QString DataFolder;    // the per-user data folder, ends with "/"
    QString ProgramFolder; // the standard definition files shipped with the program
    int ScreenHeight = 0;  // primary screen, pixels
    int MenuLineHeight = 0;
    // Starts the rule files' editor; null: programs are started detached.
    TProcessLauncher* Launcher = nullptr;
    // Opens the year listing; null: the desktop's default program through GIO.
    TDocumentOpener* Opener = nullptr;
    // The settings file (AppFolders::MoveLegacySettings); empty: Quorvane.INI in DataFolder.
    QString SettingsPath{};
    // As in TMainWindowServices: the menu line measured when the window needs
    // it (null: MenuLineHeight), and the window shown before its controls are made.
    std::function<int()> MeasureMenuLineHeight{};
    bool ShowWhileBuilding = false;
};

// The program's life: the diagnostics sink and the session it owns, the
// start-up, the main window built on the session, and the settings written
// when the window closes.
//
// The start-up, in this order: the settings (a file that cannot be read is
// said, and defaults are used), the first-run copies of the standard files,
// the named dates of Day.TXT, the main window with the stored settings, the
// rules (their first reload), the first period shown.
class TProgram : public QObject {
    Q_OBJECT
public:
    // model: the calendar model the rules go into; null: the session's own.
    explicit TProgram(TProgramServices services, TCalendarModel* model = nullptr);
    ~TProgram() override;

    TSession& Session() { return m_session; }
    TMainWindow& Window() { return *m_window; }
    TMessageBoxes& Messages() { return m_services.Messages; }
    const TClock& Clock() const { return m_services.Clock; }

    // The options dialog's outer width, kept in the settings.
    int OptionsWidth() const { return m_optionsWidth; }
    void SetOptionsWidth(int width) { m_optionsWidth = width; }
    // The standard paths: the standard file names in the data folder.
    TDefinitionPaths StandardPaths() const;

    // Writes the settings that changed (the window's, the options width, the
    // session's paths) into Quorvane.INI as it is on disk now
    // (TAppSettings::WriteChanges); shows the error and returns false when it
    // cannot, or when a value could not be written. Returns false without a
    // word when the file existed at start but could not be read: it was said
    // then, and the file is never overwritten.
    bool WriteSettings();

private:
    // The first closing of the window writes the settings, once per run, also when that fails.
    void WindowClosing();

    TProgramServices m_services;
    TMessageBoxDiagnostics m_diagnostics;
    TSession m_session;
    int m_optionsWidth = 500;
    std::unique_ptr<TMainWindow> m_window;
    bool m_settingsWritten = false;
};
