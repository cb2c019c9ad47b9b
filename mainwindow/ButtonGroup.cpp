/*
 * Keeps a list of button texts and one selected position, -1 meaning none. Changes to the list
 * report ItemsChanged before SelectionChanged, so the selection is refreshed against the new
 * items.
 */
#include "ButtonGroup.h"

void TButtonGroup::ClampIndex()
{
    // Removing the last of three items while index 2 is selected selects index 1; an emptied list
    // gives -1.
    if (m_index >= Count())
        m_index = Count() - 1;
}

void TButtonGroup::SetItems(const QStringList& items)
{
    m_items = items;
    ClampIndex();
    ItemsChanged();
    SelectionChanged();
}

void TButtonGroup::SetItemIndexSilently(int index)
{
    m_index = index >= 0 && index < Count() ? index : -1;
    SelectionChanged();
}

void TButtonGroup::SetItemIndex(int index)
{
    const int old = m_index;
    SetItemIndexSilently(index);
    // OnClick runs only when the selection really moved to an item; reselecting or clearing stays
    // quiet.
    if (m_index != old && m_index >= 0 && OnClick)
        OnClick();
}

void TButtonGroup::InsertItem(int index, const QString& text)
{
    m_items.insert(index, text);
    ItemsChanged();
    SelectionChanged();
}

void TButtonGroup::RemoveItem(int index)
{
    m_items.removeAt(index);
    ClampIndex();
    ItemsChanged();
    SelectionChanged();
}

void TButtonGroup::ExchangeItems(int a, int b)
{
    m_items.swapItemsAt(a, b);
    ItemsChanged();
    SelectionChanged();
}

void TButtonGroup::RenameItem(int index, const QString& text)
{
    m_items[index] = text;
    ItemsChanged();
    SelectionChanged();
}

int TButtonGroup::IndexOfText(const QString& text) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].compare(text, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}
