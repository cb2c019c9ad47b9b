/*
 * Opens the program's dialogs and its year window when the main window asks for them. The
 * constructor wires the request signals to the public methods; each method gets its object from a
 * private accessor, or builds it in place for the year window, and a null member pointer means it
 * is still to be built. Most of these objects hold references to the program's session or to
 * services kept here, which fixes the order in which they are made and destroyed.
 */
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
#include "AppFolders.h"
#include "CalendarFileImport.h"
#include "CalendarImportStep.h"
#include "QtPagePrinting.h"
#include "YearPageExport.h"
#include "YearWindow.h"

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
    // The queued event carries its own copy of the year, so the year that was asked for is opened
    // whatever the window shows by then.
    connect(&window, &TMainWindow::YearCalendarRequested, this, &TAppController::ShowYearCalendar,
            Qt::QueuedConnection);
}

TAppController::~TAppController()
{
    // The dialogs go with the controller, before the file dialogs they use.
    delete m_yearWindow;
    // Goes before m_editor, which it refers to. It is also a child of the controller; deleting it
    // here takes it off the child list, so ~QObject does not delete it again.
    delete m_editing;
    delete m_holidayListCheck;
    delete m_about;
    delete m_options;
    // Like the other dialogs over the window, deleted while the window still lives: a window
    // destroyed first would delete its children and leave these pointers dangling.
    delete m_editor;
}

TNamedDateEditing& TAppController::Editing()
{
    // One test covers both objects, since they are only ever made here, the editor first because
    // the editing takes it by reference.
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
        // Dialog and file dialogs need each other: the service is made without a parent in the
        // constructor and gets the options dialog as its parent once that exists. The holiday-list
        // check therefore has a service of its own.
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

void TAppController::ShowYearCalendar(int year)
{
    if (!m_yearWindow) {
        // A window of its own, not over the main window: the user works in both.
        m_yearWindow = new TYearWindow(m_program.Session(), m_clock, m_messages);
        // The signals connected below report only later changes, so the current era display and
        // period are handed over once by hand.
        m_yearWindow->SetEraShown(m_window.IsEraShown());
        m_yearWindow->SetPeriod(m_window.FromDate(), m_window.ToDate());
        connect(&m_window, &TMainWindow::PeriodShown, m_yearWindow, &TYearWindow::SetPeriod);
        connect(&m_window, &TMainWindow::EraShownChanged, m_yearWindow, &TYearWindow::SetEraShown);
        // The program ends with its main window.
        connect(&m_window, &TMainWindow::Closing, m_yearWindow, &QWidget::close);

        // 印刷..., PDF..., PNG..., 用紙 and 取り込み..., owned by the window.
        m_pageDialogs = std::make_unique<TQtFileDialogs>(m_yearWindow);
        m_pagePrinting = std::make_unique<TQtPagePrinting>(m_yearWindow);
        m_calendarImport = std::make_unique<TCalendarFileImport>(m_program.Session());
        const QString documents = AppFolders::DocumentsFolder();
        auto* page = new TYearPageExport(m_program.Session(),
                                         TYearPageExportServices{*m_pageDialogs, *m_pagePrinting,
                                                                 m_yearWindow->Messages(), documents},
                                         m_yearWindow);
        auto* import = new TCalendarImportStep(*m_calendarImport, *m_pageDialogs, m_yearWindow->Messages(), documents,
                                               m_yearWindow);
        m_yearWindow->AddCommand(page->PrintAction());
        m_yearWindow->AddCommand(page->PdfAction());
        m_yearWindow->AddCommand(page->PngAction());
        m_yearWindow->AddCommandMenu(page->PaperMenu());
        m_yearWindow->AddCommand(import->Action());
        // Connected before the first ShowYear below, so the page does not miss the first year.
        connect(m_yearWindow, &TYearWindow::YearShown, page, &TYearPageExport::ShowYear);
    }
    // A visible window keeps its year: open on 2027, a request for 2030 only raises it. Once
    // closed, the same request shows 2030 in the same window object.
    if (!m_yearWindow->isVisible())
        m_yearWindow->ShowYear(year);
    m_yearWindow->BringToFront();
}
