#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

// A captioned group with one column of equal-height radio buttons, given as a
// list of texts, and the selected position (-1 for none).
// - Inserting, removing, exchanging or renaming buttons keeps the selected
//   position as a number (moved to the last button when it falls beyond it)
//   and emits nothing.
// - SetItemIndex emits Clicked like a user click, but only when the position
//   changes; -1 emits nothing. A click by the user on another button emits it too.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const { return m_items; }
    void SetItems(const QStringList& items);
    int Count() const { return static_cast<int>(m_items.size()); }
    QString Text(int index) const { return m_items.value(index); }

    int ItemIndex() const { return m_index; }
    void SetItemIndex(int index);
    // Selects without emitting Clicked.
    void SetItemIndexSilently(int index);

    void InsertItem(int index, const QString& text);
    void RemoveItem(int index);
    void ExchangeItems(int a, int b);
    void RenameItem(int index, const QString& text);

    // The first button whose text equals text without regard to letter case; -1 when none.
    int IndexOfText(const QString& text) const;

    // Top edge of the first and bottom edge of the last button, in the group's coordinates.
    int ButtonsTop() const;
    int ButtonsBottom() const;

signals:
    void Clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rebuild();
    void LayoutButtons();
    void ShowSelection();

    QStringList m_items;
    QList<QRadioButton*> m_buttons;
    int m_index = -1;
};
