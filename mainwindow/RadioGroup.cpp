#include "RadioGroup.h"

#include <QContextMenuEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent)
{
}

void TRadioGroup::ItemsChanged()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < Count(); ++i) {
        auto* button = new QRadioButton(Text(i), this);
        button->setObjectName(QStringLiteral("Button%1").arg(i));
        button->setAutoExclusive(false); // the group owns the selection
        connect(button, &QRadioButton::clicked, this, [this, i] {
            if (ItemIndex() == i)
                SelectionChanged(); // clicking the selected button keeps it selected
            else
                SetItemIndex(i);
        });
        button->show();
        m_buttons.append(button);
    }
    LayoutButtons();
}

void TRadioGroup::SelectionChanged()
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == ItemIndex());
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    LayoutButtons();
}

void TRadioGroup::contextMenuEvent(QContextMenuEvent* event)
{
    emit ContextPopup(event->pos(), event->reason() == QContextMenuEvent::Keyboard);
    event->accept();
}

void TRadioGroup::LayoutButtons()
{
    // The buttons share the area below the caption evenly, one per row.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect contents = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int n = static_cast<int>(m_buttons.size());
    if (n == 0)
        return;
    const int left = contents.left() + 6;
    const int top = contents.top() + 2;
    const int height = std::max(1, (contents.height() - 4) / n);
    for (int i = 0; i < n; ++i)
        m_buttons[i]->setGeometry(left, top + i * height, std::max(1, contents.width() - 10), height);
}

int TRadioGroup::ButtonsTop() const
{
    return m_buttons.isEmpty() ? 0 : m_buttons.first()->geometry().top();
}

int TRadioGroup::ButtonsBottom() const
{
    return m_buttons.isEmpty() ? 0 : m_buttons.last()->geometry().bottom() + 1;
}
