/*
 * Builds the dialogs once over the main window and turns each of the window's requests into a run
 * of one dialog or flow. The requests arrive through the event loop, and each slot then does its
 * whole work before it returns. The file dialogs outlive the dialogs that use them, which fixes
 * both the order of construction and that of the destructor.
 */
#include "AppController.h"

#include "AboutDialog.h"
#include "HolidayListCheck.h"
#include "MainWindow.h"
#include "NamedDateEditing.h"
#include "NamedDateEditor.h"
#include "OptionsDialog.h"
#include "OptionsStep.h"
#include "QtFileDialogs.h"
#include "Session.h"

// Fields are initialised in the order the header declares them, so m_fileDialogs and m_editor
// exist before m_options and m_editing dereference them. Reordering the fields there would break
// this.
TAppController::TAppController(TMainWindow& window, TMessageBoxes& messages, const TClock& clock,
                               TDocumentOpener& opener, const QString& version, const QString& guidePath)
    : QObject(nullptr)
    , m_window(window)
    , m_fileDialogs(std::make_unique<TQtFileDialogs>())
    , m_listDialogs(std::make_unique<TQtFileDialogs>(&window))
    , m_editor(new TNamedDateEditor(window.NamedDates(), messages, &window))
    , m_options(new TOptionsDialog(*m_fileDialogs, messages, &window))
    , m_about(new TAboutDialog(opener, version, guidePath, &window))
    , m_editing(new TNamedDateEditing(window, *m_editor, messages, this))
    , m_holidayListCheck(new THolidayListCheck(*m_listDialogs, messages, clock, &window))
{
    // Set only now, because the file dialogs had to exist before the options dialog that becomes
    // their parent.
    m_fileDialogs->SetParent(m_options);
    // Queued: a dialog opens once the menu that asked for it has closed.
    connect(&window, &TMainWindow::EditNamedDatesRequested, this, &TAppController::EditNamedDates, Qt::QueuedConnection);
    connect(&window, &TMainWindow::OptionsRequested, this, &TAppController::ShowOptions, Qt::QueuedConnection);
    connect(&window, &TMainWindow::AboutRequested, this, &TAppController::ShowAbout, Qt::QueuedConnection);
    connect(&window, &TMainWindow::HolidayListCheckRequested, this, &TAppController::CheckHolidayList,
            Qt::QueuedConnection);
}

// A QObject deleted here leaves its parent's list of children, so the parent does not delete it
// again.
TAppController::~TAppController()
{
    // The dialogs go with the controller, before the file dialogs they use.
    delete m_editing;
    delete m_holidayListCheck;
    delete m_about;
    delete m_options;
    delete m_editor;
}

void TAppController::EditNamedDates()
{
    m_editing->EditNamedDates();
}

void TAppController::ShowOptions()
{
    RunOptionsStep(m_window, *m_options);
}

void TAppController::ShowAbout()
{
    m_about->exec();
}

void TAppController::CheckHolidayList()
{
    // The reload goes through the rule files' watch, which then knows the new Holiday.TXT.
    m_holidayListCheck->Run(m_window.Session().Paths(), [this] { m_window.ReloadRulesThroughWatch(); });
}
