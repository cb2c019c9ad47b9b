#pragma once

#include "ButtonGroup.h"

#include <QGroupBox>
#include <QList>

class QRadioButton;

// A captioned group with one column of equal-height radio buttons showing a
// TButtonGroup. A user click on another button selects it (running the click
// reaction); a right click or the menu key asks for the context menu.
class TRadioGroup : public QGroupBox, public TButtonGroup {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // Top edge of the first and bottom edge of the last button, in the group's coordinates.
    int ButtonsTop() const;
    int ButtonsBottom() const;
    QRadioButton* Button(int index) const { return m_buttons.value(index); }

signals:
    // pos in the group's coordinates; keyboard: asked for from the keyboard.
    void ContextPopup(const QPoint& pos, bool keyboard);

protected:
    void ItemsChanged() override;
    void SelectionChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void LayoutButtons();

    QList<QRadioButton*> m_buttons;
};
