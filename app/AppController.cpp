#include "AppController.h"

#include "AboutDialog.h"
#include "HolidayListCheck.h"
#include "MainWindow.h"
#include "NamedDateEditing.h"
#include "NamedDateEditor.h"
#include "OptionsDialog.h"
#include "OptionsStep.h"
#include "Program.h"
#include "QtFileDialogs.h"
#include "Session.h"

TAppController::TAppController(TProgram& program, TDocumentOpener& opener, const QString& version,
                               const QString& guidePath)
    : QObject(nullptr)
    , m_program(program)
    , m_window(program.Window())
    , m_messages(program.Messages())
    , m_clock(program.Clock())
    , m_opener(opener)
    , m_version(version)
    , m_guidePath(guidePath)
    , m_fileDialogs(std::make_unique<TQtFileDialogs>())
    , m_listDialogs(std::make_unique<TQtFileDialogs>(&m_window))
{
    const TMainWindow& window = m_window;
    // Queued: a dialog opens once the menu that asked for it has closed.
    connect(&window, &TMainWindow::EditNamedDatesRequested, this, &TAppController::EditNamedDates, Qt::QueuedConnection);
    connect(&window, &TMainWindow::OptionsRequested, this, &TAppController::ShowOptions, Qt::QueuedConnection);
    connect(&window, &TMainWindow::AboutRequested, this, &TAppController::ShowAbout, Qt::QueuedConnection);
    connect(&window, &TMainWindow::HolidayListCheckRequested, this, &TAppController::CheckHolidayList,
            Qt::QueuedConnection);
}

TAppController::~TAppController()
{
    // The dialogs go with the controller, before the file dialogs they use.
    delete m_editing;
    delete m_holidayListCheck;
    delete m_about;
    delete m_options;
    delete m_editor;
}

TNamedDateEditing& TAppController::Editing()
{
    if (!m_editing) {
        m_editor = new TNamedDateEditor(m_program.Session().NamedDates(), m_messages, &m_window);
        m_editing = new TNamedDateEditing(m_program.Session(), m_window, *m_editor, m_messages, this);
    }
    return *m_editing;
}

TOptionsDialog& TAppController::Options()
{
    if (!m_options) {
        m_options = new TOptionsDialog(*m_fileDialogs, m_messages, &m_window);
        m_fileDialogs->SetParent(m_options);
    }
    return *m_options;
}

TAboutDialog& TAppController::About()
{
    if (!m_about)
        m_about = new TAboutDialog(m_opener, m_version, m_guidePath, &m_window);
    return *m_about;
}

THolidayListCheck& TAppController::HolidayListCheck()
{
    if (!m_holidayListCheck)
        m_holidayListCheck = new THolidayListCheck(m_program.Session(), *m_listDialogs, m_messages, &m_window);
    return *m_holidayListCheck;
}

void TAppController::EditNamedDates()
{
    Editing().EditNamedDates();
}

void TAppController::ShowOptions()
{
    RunOptionsStep(m_program, Options());
}

void TAppController::ShowAbout()
{
    About().exec();
}

void TAppController::CheckHolidayList()
{
    HolidayListCheck().Run();
}
