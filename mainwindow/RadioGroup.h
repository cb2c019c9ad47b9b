#pragma once

#include "ButtonGroup.h"

#include <QGroupBox>
#include <QList>

class QRadioButton;

// A captioned group with one column of radio buttons showing a TButtonGroup.
// A user click on another button selects it (running the click reaction); a
// right click anywhere in the group or the menu key on a focused button asks
// for the context menu. Like a radio group of the desktop, the group is one
// Tab stop (its selected button, else its first) and the arrow keys move the
// selection, wrapping at both ends.
class TRadioGroup : public QGroupBox, public TButtonGroup {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // Top edge of the first and bottom edge of the last button, in the group's coordinates.
    int ButtonsTop() const;
    int ButtonsBottom() const;
    QRadioButton* Button(int index) const { return m_buttons.value(index); }
    const QList<QRadioButton*>& Buttons() const { return m_buttons; }
    // The smallest height at which every button keeps the height of its text.
    int MinimumGroupHeight() const;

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutButtons();
    QRect ButtonArea() const;
    int RowHeight() const;
    // Moves the selection by step (±1) from the focused button, wrapping.
    void StepSelection(int from, int step);
    void UpdateTabStop();

    QList<QRadioButton*> m_buttons;
};
