#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TClock;
class TDocumentOpener;
class TForm1;
class TForm2;
class TForm3;
class TForm5;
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
    TAppController(TForm1& window, TMessageBoxes& messages, const TClock& clock, TDocumentOpener& opener,
                   const QString& version, const QString& guidePath);
    ~TAppController() override;

    void EditNamedDates();
    void ShowOptions();
    void ShowAbout();
    void CheckHolidayList();

private:
    TForm1& m_window;
    std::unique_ptr<TQtFileDialogs> m_fileDialogs;
    std::unique_ptr<TQtFileDialogs> m_listDialogs;
    TForm2* m_editor;
    TForm3* m_options;
    TForm5* m_about;
    TNamedDateEditing* m_editing;
    THolidayListCheck* m_holidayListCheck;
};
