#include "RadioGroup.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent)
{
}

void TRadioGroup::SetItems(const QStringList& items)
{
    m_items = items;
    Rebuild();
}

void TRadioGroup::Rebuild()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        auto* button = new QRadioButton(m_items[i], this);
        button->setAutoExclusive(false); // the group owns the selection
        connect(button, &QRadioButton::clicked, this, [this, i] {
            if (m_index == static_cast<int>(i)) {
                ShowSelection(); // a click on the selected button keeps it selected
                return;
            }
            SetItemIndex(static_cast<int>(i));
        });
        button->show();
        m_buttons.append(button);
    }
    if (m_index >= m_items.size())
        m_index = static_cast<int>(m_items.size()) - 1;
    LayoutButtons();
    ShowSelection();
}

void TRadioGroup::ShowSelection()
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == m_index);
}

void TRadioGroup::SetItemIndexSilently(int index)
{
    m_index = index >= 0 && index < Count() ? index : -1;
    ShowSelection();
}

void TRadioGroup::SetItemIndex(int index)
{
    const int old = m_index;
    SetItemIndexSilently(index);
    if (m_index != old && m_index >= 0)
        emit Clicked();
}

void TRadioGroup::InsertItem(int index, const QString& text)
{
    m_items.insert(index, text);
    Rebuild();
}

void TRadioGroup::RemoveItem(int index)
{
    m_items.removeAt(index);
    Rebuild();
}

void TRadioGroup::ExchangeItems(int a, int b)
{
    m_items.swapItemsAt(a, b);
    Rebuild();
}

void TRadioGroup::RenameItem(int index, const QString& text)
{
    m_items[index] = text;
    Rebuild();
}

int TRadioGroup::IndexOfText(const QString& text) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].compare(text, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    LayoutButtons();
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
