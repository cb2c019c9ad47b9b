#include "Program.h"

#include "MainWindow.h"
#include "MessageBoxes.h"

TProgram::TProgram(TProgramServices services, TCalendarModel* model)
    : m_services(std::move(services))
    , m_diagnostics(m_services.Messages)
    // The current year is fixed now, with the named dates that count from it.
    , m_session(m_services.Clock, m_diagnostics, model)
{
    m_session.SetFolders({m_services.DataFolder,
                          m_services.SettingsPath.isEmpty() ? m_services.DataFolder + QStringLiteral("Quorvane.INI")
                                                            : m_services.SettingsPath,
                          m_services.ProgramFolder});

    // Settings: a missing file reads as all defaults. One that exists but
    // cannot be read also does, and is left alone at exit so that nothing the
    // user kept in it is lost.
    QString settingsProblem;
    if (!m_session.LoadSettings(settingsProblem))
        m_services.Messages.Warning(settingsProblem +
                                    QStringLiteral("\n既定の設定で始めます。このファイルは終了時に書き換えません。"));
    TAppSettings defaults;
    defaults.Width = TMainWindow::DesignWidth;
    defaults.Height = TMainWindow::DesignHeight;
    const TAppSettings settings = m_session.ReadSettings(defaults);
    m_optionsWidth = settings.OptionsWidth;
    m_session.SetIgnoreNational(settings.IgnoreHoliday);
    m_session.SetPaths(settings.Paths);
    m_session.SetYearSettings(settings.Year);

    m_session.ProvisionDataFolder();

    QString namedDatesProblem;
    if (!m_session.ReadNamedDates(namedDatesProblem))
        m_services.Messages.Error(namedDatesProblem);

    m_window = std::make_unique<TMainWindow>(
        m_session, settings,
        TMainWindowServices{m_services.Messages, m_services.Associations, m_services.ScreenHeight,
                            m_services.MenuLineHeight, m_services.Launcher, m_services.Opener,
                            m_services.MeasureMenuLineHeight, m_services.ShowWhileBuilding});
    connect(m_window.get(), &TMainWindow::Closing, this, &TProgram::WindowClosing);
    m_session.WatchRuleFiles();
    m_session.RequestReload(); // the window shows a file that cannot be read
    m_window->ShowFirstPeriod();
}

TProgram::~TProgram()
{
    m_window.reset(); // before the session it shows
}

TDefinitionPaths TProgram::StandardPaths() const
{
    return DefinitionPathsIn(m_session.Folders().DataFolder);
}

bool TProgram::WriteSettings()
{
    TAppSettings now = m_window->CurrentSettings();
    now.OptionsWidth = m_optionsWidth;
    QString problem;
    QStringList refused;
    if (m_session.WriteSettings(now, problem, refused))
        return true;
    if (!problem.isEmpty())
        m_services.Messages.Error(problem);
    for (const QString& message : refused)
        m_services.Messages.Error(message);
    return false;
}

void TProgram::WindowClosing()
{
    if (m_settingsWritten)
        return;
    m_settingsWritten = true;
    WriteSettings();
}
