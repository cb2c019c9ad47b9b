#pragma once

#include "ButtonGroup.h"
#include "DaySerial.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

class TMessageBoxes;
class TNamedDates;

// Where a group's choice shows: the window sets the picker of that side to the
// date (without its change reaction), keeps the phrase and refreshes the
// period display with the group as sender.
class TNamedDateHost {
public:
    virtual ~TNamedDateHost() = default;
    virtual void ShowNamedDate(TButtonGroup& group, TDate date, const QString& phrase) = 0;
};

// The right-click menu of a group, as it is to be shown.
struct TDayPopupMenu {
    bool UpEnabled = false;
    bool DownEnabled = false;
    bool DeleteEnabled = false;
    QStringList Names;                          // offered names standing directly in the add submenu
    QList<QPair<QString, QStringList>> Groups;  // or numbered submenus: caption "1 - 30" and names
};

// The decisions of the two groups of named-date buttons: the click reaction,
// the right-click menu and its actions, and the fitting to a replaced list.
class TNamedDateButtons {
public:
    TNamedDateButtons(TNamedDates& dates, TMessageBoxes& messages, TButtonGroup& from, TButtonGroup& to,
                      TNamedDateHost& host);

    // The click reaction of a group.
    void Click(TButtonGroup& group);
    // Selects the group's "今日" button and runs the click reaction for it in
    // any case. Without such a button the group loses its selection and its
    // side shows today with no phrase.
    void SelectToday(TButtonGroup& group);
    // The first display: the click reaction of each group, or today for a
    // group without a selection.
    void FirstDisplay();

    // Opens the menu at vertical position y in the group (y < 0: asked for
    // from the keyboard); top and bottom are the first button's top and the
    // last button's bottom edge. No menu when nothing is under the point.
    std::optional<TDayPopupMenu> OpenPopup(TButtonGroup& group, int y, int top, int bottom);
    void MoveUp();
    void MoveDown();
    void Add(const QString& name);
    void Delete();

    // Fits one group to a replaced list (oldList: a copy taken before).
    void RemapGroupButtons(TButtonGroup& group, const QStringList& oldList);
    // After the editor or the options dialog replaced the list: fits both
    // groups, ends the editing (SetEditing) and selects "今日" in both.
    void AfterReplacement(const QStringList& oldList);

    // While the named dates are being edited a click on a button does nothing.
    void SetEditing(bool editing) { m_editing = editing; }
    bool IsEditing() const { return m_editing; }
    // The add menu: names beyond capacity go into numbered submenus of
    // groupSize names each (none when groupSize is 0).
    void SetMenuSize(int capacity, int groupSize)
    {
        m_menuCapacity = capacity;
        m_menuGroupSize = groupSize;
    }

    // Button position under y (see OpenPopup); -1 for none.
    static int PositionAt(int y, int top, int bottom, int count, int selected);

private:
    QString PhraseFor(const TButtonGroup& group) const;

    TNamedDates& m_dates;
    TMessageBoxes& m_messages;
    TButtonGroup& m_from;
    TButtonGroup& m_to;
    TNamedDateHost& m_host;
    TButtonGroup* m_popupGroup = nullptr;
    bool m_editing = false;
    int m_menuCapacity = 0;
    int m_menuGroupSize = 0;
    int m_popupIndex = -1;
};
