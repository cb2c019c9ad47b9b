#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TClock;
class TDocumentOpener;
class TMainWindow;
class TNamedDateEditor;
class TOptionsDialog;
class TAboutDialog;
class THolidayListCheck;
class TMessageBoxes;
class TNamedDateEditing;
class TQtFileDialogs;

// Owns the program's dialogs and runs their flows for the main window: the
// named-date editor, the options dialog, the about dialog and the check
// against the published holiday list. Each opens on the window's request,
// once the menu that asked for it has closed.
class TAppController : public QObject {
    Q_OBJECT
public:
    // The dialogs are created now, hidden, over the window, and reused for
    // every opening; the about dialog's version is fixed now. The controller
    // is to end before the window.
    TAppController(TMainWindow& window, TMessageBoxes& messages, const TClock& clock, TDocumentOpener& opener,
                   const QString& version, const QString& guidePath);
    ~TAppController() override;

    void EditNamedDates();
    void ShowOptions();
    void ShowAbout();
    void CheckHolidayList();

private:
    TMainWindow& m_window;
    std::unique_ptr<TQtFileDialogs> m_fileDialogs;
    std::unique_ptr<TQtFileDialogs> m_listDialogs;
    TNamedDateEditor* m_editor;
    TOptionsDialog* m_options;
    TAboutDialog* m_about;
    TNamedDateEditing* m_editing;
    THolidayListCheck* m_holidayListCheck;
};
