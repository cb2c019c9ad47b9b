#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The state of a group of named-date buttons: the button texts in order and
// the selected position (-1 for none). Rules:
// - Inserting, removing, exchanging or renaming buttons keeps the selected
//   position as a number (moved to the last button when it falls beyond it)
//   and runs no click reaction.
// - SetItemIndex runs the click reaction (OnClick) like a user click, but only
//   when the position changes; selecting -1 runs nothing.
// A view (the radio-group widget) shows the state through the two hooks.
class TButtonGroup {
public:
    virtual ~TButtonGroup() = default;

    QStringList Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }
    QString Text(int index) const { return m_items.value(index); }
    int ItemIndex() const { return m_index; }
    QString SelectedText() const { return m_index >= 0 ? m_items.value(m_index) : QString(); }

    void SetItems(const QStringList& items);
    void SetItemIndex(int index);
    void SetItemIndexSilently(int index);
    void InsertItem(int index, const QString& text);
    void RemoveItem(int index);
    void ExchangeItems(int a, int b);
    void RenameItem(int index, const QString& text);

    // The first button whose text equals text without regard to letter case; -1 when none.
    int IndexOfText(const QString& text) const;

    // The click reaction, connected once the start-up has applied the settings.
    std::function<void()> OnClick;

protected:
    virtual void ItemsChanged() {}
    virtual void SelectionChanged() {}

private:
    void ClampIndex();

    QStringList m_items;
    int m_index = -1;
};
