#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

// The window's own menu, in place of the title-bar menu that a Linux window
// manager keeps to itself. It holds the window command a window can honour
// from inside (close) and the program's commands 50 to 58, and emits the
// command value of the item chosen; the window decides what each value does.
//
// It opens on its button "メニュー" at the window's top-left corner (a button
// it places there, reached by Tab; a click, Space, Enter or Down), on F10
// and on Shift+F10 (the context-menu key,
// where the focused control has no menu of its own), and wherever the window
// asks (a right-click on its background). Opening never waits in place: the
// menu pops up and the event loop goes on.
class TSystemMenu : public QObject {
    Q_OBJECT
public:
    // 50-53 edit a rule file: DefinitionFileInfo::MenuCommand.
    enum : int {
        Options = 54,
        ShowHint = 55,
        About = 56,
        VerifyHolidays = 57, // the rules against the published holiday list
        YearCalendar = 58,   // the year window
        Close = 0xF060, // the window command "close", as window systems number it
    };

    // Builds the menu for window; item 55 starts checked when hintsOn.
    TSystemMenu(QWidget* window, bool hintsOn);
    ~TSystemMenu() override;

    QMenu* Menu() const { return m_menu; }
    QToolButton* IconButton() const { return m_icon; }
    // The item of a command value; null for a value the menu does not hold.
    QAction* Item(int command) const;

    void SetHintChecked(bool on);
    // A greyed item cannot be chosen.
    void SetEnabled(int command, bool enabled);

    // Pops the menu up with its top-left corner at globalPos.
    void Popup(const QPoint& globalPos);
    // Pops it up under the button, as the button and F10 do.
    void PopupAtIcon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void Command(int value);

private:
    QAction* AddItem(const QString& caption, int command);

    QWidget* m_window;
    QMenu* m_menu;
    QToolButton* m_icon;
};
