#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>
#include <optional>

// A two-column name/value grid. Rows and columns are numbered as the grid
// shows them: row 0 is the title row, data rows start at 1 (model row + 1).
// The decisions are the owner's, through the hooks:
// - before the grid moves to a cell (a click, also on the current cell, or a
//   key), OnSelectCell may refuse it;
// - when a cell whose text was changed is left (another cell, Enter, Tab or
//   the grid losing the focus), OnSetEditText may refuse the new text (the
//   cell keeps its text); once taken, OnValidate may undo it;
// - Insert, Ctrl+Delete and Esc outside an edit are handed to OnInsertRow,
//   OnDeleteRow and OnUndoRow. Esc inside an edit puts back the cell's text.
class TValueListEditor : public QTableView {
    Q_OBJECT
public:
    explicit TValueListEditor(QWidget* parent = nullptr);

    // The current cell; 0 when there is none.
    int Row() const;
    int Col() const;
    // Moves to a cell without asking OnSelectCell.
    void SetCurrentCell(int column, int row);
    bool IsEditing() const { return state() == EditingState; }
    // Grid coordinates of the cell under a point of the viewport, and its rectangle.
    QRect CellRect(int column, int row) const;

    std::function<void(int column, int row, bool& allowed)> OnSelectCell;
    std::function<bool(int column, int row, const QString& text)> OnSetEditText;
    std::function<bool(int column, int row)> OnValidate;
    std::function<void(int row)> OnInsertRow;
    std::function<void(int row)> OnDeleteRow;
    std::function<void(int row)> OnUndoRow;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool MaySelect(const QModelIndex& index);

    struct TPendingEdit {
        QPersistentModelIndex Index;
        QString Text;
        QString Before;
    };

    QPersistentModelIndex m_editIndex;     // the cell whose editor is open
    std::optional<TPendingEdit> m_pending; // a changed text waiting for its editor to close
};
