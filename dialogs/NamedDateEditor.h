#pragma once

#include "NamedDateGrid.h"

#include <QDialog>

#include <memory>

class TMessageBoxes;
class TNamedDateGridModel;
class TNamedDates;
namespace Ui {
class TNamedDateEditor;
}

// The named-date editor: a modal dialog with the grid of names and date
// expressions of Day.TXT. Created once and reused; each opening starts with
// Fill. Every expression typed is checked at once; the row of "今日" cannot
// be touched. The dialog only edits: writing the file and replacing the
// list is the caller's step after it closed with Accepted.
class TNamedDateEditor : public QDialog {
    Q_OBJECT
public:
    static const QString& Title(); // "Quorvane - 日付の編集"

    TNamedDateEditor(const TNamedDates& dates, TMessageBoxes& messages, QWidget* parent = nullptr);
    ~TNamedDateEditor() override;

    Ui::TNamedDateEditor& Controls() { return *m_ui; }
    const TNamedDateGrid& Grid() const { return m_grid; }

    // One row per entry of the list (row 1 "今日" / "Today"), then the empty
    // rows; row 2 current; 削除 and 保存 disabled. Names the list holds that
    // the grid would refuse are marked and named once in a message.
    void Fill(const QStringList& namedDateList);
    // The entry lines to save, in row order.
    QStringList EntryLines() const { return m_grid.EntryLines(); }

    // Before the grid moves to a cell; allowed false refuses it.
    void VLESelectCell(int column, int row, bool& allowed);
    // A changed cell was left; false: the edit is undone.
    bool ValidateCell(int column, int row, const QString& name, const QString& expression);
    void ButtonDeleteClick();
    // Whenever the dialog is about to close with result; allowed false keeps
    // it open, and result may become Accepted.
    void FormCloseQuery(int& result, bool& allowed);

    // Every way of closing (保存, キャンセル, the close button) comes here.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool VLESetEditText(int column, int row, const QString& text);
    void InsertRowKey(int row);
    void DeleteRowKey(int row);
    void UndoRowKey(int row);
    // After rows were removed: the row at that place becomes current.
    void CurrentAfterRemoval(int row);

    const TNamedDates& m_dates;
    TMessageBoxes& m_messages;
    std::unique_ptr<Ui::TNamedDateEditor> m_ui;
    TNamedDateGrid m_grid;
    TNamedDateGridModel* m_model = nullptr;
};
