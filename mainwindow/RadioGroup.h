#pragma once

#include "ButtonGroup.h"

#include <QGroupBox>
#include <QList>

class QRadioButton;
class QScrollBar;

// A captioned group with one column of radio buttons showing a TButtonGroup.
// The buttons share the group's height, each at least as high as its text;
// when there are more than fit, the group scrolls them a row at a time (a
// scroll bar, the mouse wheel) and keeps the selected button, its Tab stop,
// and a button reached with the arrow keys in view. A name wider than the group is shortened with an
// ellipsis; the whole name stays the button's hint and accessible name.
// A user click on another button selects it (running the click reaction); a
// right click anywhere in the group or the menu key on a focused button asks
// for the context menu. Like a radio group of the desktop, the group is one
// Tab stop (its selected button, else its first) and the arrow keys move the
// selection, wrapping at both ends.
class TRadioGroup : public QGroupBox, public TButtonGroup {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // Top edge of the first and bottom edge of the last button, in the group's
    // coordinates (outside the group while they are scrolled out of view).
    int ButtonsTop() const;
    int ButtonsBottom() const;
    QRadioButton* Button(int index) const { return m_buttons.value(index); }
    const QList<QRadioButton*>& Buttons() const { return m_buttons; }
    // The part of the group where the buttons show, in the group's coordinates.
    QRect VisibleButtonArea() const;
    // The group's height that shows every button at its text's height.
    int HeightForAllButtons() const;

signals:
    // pos in the group's coordinates; keyboard: asked for from the keyboard.
    void ContextPopup(const QPoint& pos, bool keyboard);
    // The buttons were rebuilt (their number or texts changed).
    void ButtonsChanged();

protected:
    void ItemsChanged() override;
    void SelectionChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // keepSelected: scrolls the selected button into view if the rows that
    // show changed (a resize, new buttons); a scroll by the user stays.
    void LayoutButtons(bool keepSelected = false);
    QRect ButtonArea() const;
    int RowHeight() const;
    // How many rows show at once (at least one).
    int VisibleRows() const;
    // Scrolls as little as needed to show the button at index.
    void ScrollTo(int index);
    // Moves the selection by step (±1) from the focused button, wrapping.
    void StepSelection(int from, int step);
    void UpdateTabStop();

    QScrollBar* m_scrollBar = nullptr; // only while there are more buttons than rows
    QList<QRadioButton*> m_buttons;
};
