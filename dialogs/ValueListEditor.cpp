/*
 * Runs a table view in which the owner's hooks can refuse a move to a cell or a changed text. Key
 * moves and clicks are put to MaySelect before the base class acts on them. A changed text passes
 * through three steps: edit notes the cell whose editor opened, commitData keeps the old and new
 * text in m_pending without touching the model, and closeEditor asks the hooks and writes the
 * model. Hooks count data rows from 1 and the model from 0, so rows shift by one between them.
 */
#include "ValueListEditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

TValueListEditor::TValueListEditor(QWidget* parent)
    : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
}

int TValueListEditor::Row() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 0;
}

// Column 0 is also a real column, so only Row() returning 0 tells that there is no current cell.
int TValueListEditor::Col() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : 0;
}

void TValueListEditor::SetCurrentCell(int column, int row)
{
    if (!model())
        return;
    // Row 0, the title row, becomes model row -1 and so an invalid index, for which the scrolling
    // below is skipped.
    const QModelIndex index = model()->index(row - 1, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (index.isValid())
        scrollTo(index);
}

QRect TValueListEditor::CellRect(int column, int row) const
{
    return model() ? visualRect(model()->index(row - 1, column)) : QRect();
}

// Without a hook every cell may be selected, because allowed starts as true and only the hook
// changes it.
bool TValueListEditor::MaySelect(const QModelIndex& index)
{
    bool allowed = true;
    if (index.isValid() && OnSelectCell)
        OnSelectCell(index.column(), index.row() + 1, allowed);
    return allowed;
}

QModelIndex TValueListEditor::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // The base class only works out the target here; returning the current index instead makes a
    // refused key move nothing.
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (next.isValid() && next != currentIndex() && !MaySelect(next))
        return currentIndex();
    return next;
}

void TValueListEditor::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Asked before the base class sees the press, since that would already make the cell current.
    if (index.isValid() && !MaySelect(index)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TValueListEditor::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging would move the current cell past OnSelectCell; one cell at a time.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TValueListEditor::keyPressEvent(QKeyEvent* event)
{
    if (!IsEditing()) {
        const int row = Row();
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            if (OnInsertRow)
                OnInsertRow(row);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            if (OnDeleteRow && row > 0)
                OnDeleteRow(row);
            event->accept();
            return;
        }
        // Accepting Esc keeps it from travelling on to the parent dialog, even when no hook is set
        // or no cell is current.
        if (event->key() == Qt::Key_Escape) {
            if (OnUndoRow && row > 0)
                OnUndoRow(row);
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter that ends a cell's edit stays in the grid; otherwise it is
        // the dialog's, for its default button (F2 or typing opens a cell).
        if (IsEditing())
            event->accept();
        else
            event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TValueListEditor::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QTableView::edit(index, trigger, event);
    // Tab opens the next cell's editor from inside closeEditor, before the
    // text of the cell left is checked: that check stays pending.
    if (editing)
        m_editIndex = index;
    return editing;
}

void TValueListEditor::commitData(QWidget* editor)
{
    const auto* line = qobject_cast<QLineEdit*>(editor);
    // An editor that is not a line edit writes straight to the model, without the hooks.
    if (!line || !m_editIndex.isValid() || !model()) {
        QTableView::commitData(editor);
        return;
    }
    // Only noted here: the text is checked once the editor is closed, so that
    // no message box opens while an editor is alive.
    const QString before = m_editIndex.data(Qt::EditRole).toString();
    // The edit carries its own index because m_editIndex may already name the next cell when
    // closeEditor reads it. Unchanged text leaves nothing pending, so no hook is asked.
    if (line->text() != before)
        m_pending = TPendingEdit{m_editIndex, line->text(), before};
}

void TValueListEditor::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    if (!m_pending)
        return;
    // Emptied before the hooks run, so that a closeEditor arriving during a hook does not handle
    // the same edit twice.
    const TPendingEdit edit = *std::exchange(m_pending, std::nullopt);
    if (!edit.Index.isValid())
        return;
    const int column = edit.Index.column();
    const int row = edit.Index.row() + 1;
    if (OnSetEditText && !OnSetEditText(column, row, edit.Text))
        return; // refused: the cell keeps its text
    // OnValidate judges the text already in the model. Changing "A" to "B" in model row 1 writes
    // "B", calls OnValidate with row 2, and on false writes "A" back, provided the hook left the
    // row in place.
    model()->setData(edit.Index, edit.Text);
    if (OnValidate && !OnValidate(column, row) && edit.Index.isValid())
        model()->setData(edit.Index, edit.Before); // undone
}
