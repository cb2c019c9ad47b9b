#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TClock;
class TDocumentOpener;
class TMainWindow;
class TProgram;
class TNamedDateEditor;
class TOptionsDialog;
class TAboutDialog;
class THolidayListCheck;
class TMessageBoxes;
class TNamedDateEditing;
class TQtFileDialogs;
class TYearWindow;
class TCalendarFileImport;
class TQtPagePrinting;

// Owns the program's dialogs and runs their flows on the program's session
// and for its main window: the
// named-date editor, the options dialog, the about dialog and the check
// against the published holiday list; and the year window, one per program,
// which follows the main window's period and era display and closes with it,
// with its printing, export and 取り込み.
// Each opens on the window's request, once the menu that asked for it has
// closed.
class TAppController : public QObject {
    Q_OBJECT
public:
    // Each dialog is created over the window when it is first asked for, and
    // reused for every later opening: the first frame of the window waits for
    // none of them. The about dialog's version is fixed now. The controller
    // is to end before the window.
    TAppController(TProgram& program, TDocumentOpener& opener, const QString& version, const QString& guidePath);
    ~TAppController() override;

    void EditNamedDates();
    void ShowOptions();
    void ShowAbout();
    void CheckHolidayList();
    // Opens the year window on year, or brings it forward where it is open.
    void ShowYearCalendar(int year);
    // Null until first asked for.
    TYearWindow* YearWindow() const { return m_yearWindow; }

private:
    TNamedDateEditing& Editing();
    TOptionsDialog& Options();
    TAboutDialog& About();
    THolidayListCheck& HolidayListCheck();

    TProgram& m_program;
    TMainWindow& m_window;
    TMessageBoxes& m_messages;
    const TClock& m_clock;
    TDocumentOpener& m_opener;
    const QString m_version;
    const QString m_guidePath;
    std::unique_ptr<TQtFileDialogs> m_fileDialogs;
    std::unique_ptr<TQtFileDialogs> m_listDialogs;
    // Null until first asked for.
    TNamedDateEditor* m_editor = nullptr;
    TOptionsDialog* m_options = nullptr;
    TAboutDialog* m_about = nullptr;
    TNamedDateEditing* m_editing = nullptr;
    THolidayListCheck* m_holidayListCheck = nullptr;
    TYearWindow* m_yearWindow = nullptr;
    // The year window's printing, export and 取り込み: their services outlive the window.
    std::unique_ptr<TQtFileDialogs> m_pageDialogs;
    std::unique_ptr<TQtPagePrinting> m_pagePrinting;
    std::unique_ptr<TCalendarFileImport> m_calendarImport;
};
