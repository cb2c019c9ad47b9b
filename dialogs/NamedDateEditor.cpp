/*
 * Lets the user edit names and date expressions in a grid and decides when the dialog may close.
 * The grid control calls back through hooks set in the constructor, and a refused cell or text
 * gets false after a message. Rows are changed through m_model, which works on m_grid, so m_grid
 * shows the new state at once. The enabled state of 保存 doubles as the mark that there is something
 * to save: Fill clears it, completed edits and deletions set it, and FormCloseQuery asks by it.
 * Accepting and rejecting both pass through done.
 */
#include "NamedDateEditor.h"

#include "MessageBoxDiagnostics.h"
#include "MessageBoxes.h"
#include "NamedDateGridModel.h"
#include "NamedDates.h"
#include "ui_NamedDateEditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace {

// Pixels rather than points: the dialog has a fixed size, so its text must not grow with the
// screen's logical DPI.
QFont TahomaPixels(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

constexpr int NameColumnWidth = 148;

} // namespace

const QString& TNamedDateEditor::Title()
{
    static const QString title = QStringLiteral("Quorvane - 日付の編集");
    return title;
}

TNamedDateEditor::TNamedDateEditor(const TNamedDates& dates, TMessageBoxes& messages, QWidget* parent)
    : QDialog(parent)
    , m_dates(dates)
    , m_messages(messages)
    , m_ui(std::make_unique<Ui::TNamedDateEditor>())
{
    m_ui->setupUi(this);
    setWindowTitle(Title());
    // A fixed dialog frame with the system menu and the close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(322, 387);
    setFont(TahomaPixels(12));
    setModal(true);

    m_model = new TNamedDateGridModel(m_grid, this);
    TValueListEditor* vle = m_ui->Grid;
    vle->setModel(m_model);
    vle->horizontalHeader()->resizeSection(TNamedDateGrid::NameColumn, NameColumnWidth);
    vle->verticalHeader()->setDefaultSectionSize(vle->fontMetrics().height() + 6);
    vle->OnSelectCell = [this](int column, int row, bool& allowed) { VLESelectCell(column, row, allowed); };
    vle->OnSetEditText = [this](int column, int row, const QString& text) { return VLESetEditText(column, row, text); };
    vle->OnValidate = [this](int column, int row) {
        return ValidateCell(column, row, m_grid.Name(row), m_grid.Expression(row));
    };
    vle->OnInsertRow = [this](int row) { InsertRowKey(row); };
    vle->OnDeleteRow = [this](int row) { DeleteRowKey(row); };
    vle->OnUndoRow = [this](int row) { UndoRowKey(row); };

    // Each button as wide as its caption needs in the font it got (the
    // design's 65 pixels cramp "キャンセル"), Save and Cancel kept at the right.
    constexpr int rightMargin = 10;
    constexpr int gap = 15;
    // Placed from the right edge inwards, so Cancel comes first. With a width of 322, right starts
    // at 312; a Cancel button that needs 88 pixels goes to x = 224, right becomes 312 - 103 = 209,
    // and a 65-pixel Save button goes to x = 144.
    int right = width() - rightMargin;
    for (QPushButton* button : {m_ui->ButtonCancel, m_ui->ButtonSave}) {
        const int buttonWidth = std::max(button->width(), button->sizeHint().width() + 8);
        button->setGeometry(right - buttonWidth, button->y(), buttonWidth, button->height());
        right -= buttonWidth + gap;
    }
    m_ui->ButtonDelete->resize(std::max(m_ui->ButtonDelete->width(), m_ui->ButtonDelete->sizeHint().width() + 8),
                               m_ui->ButtonDelete->height());

    connect(m_ui->ButtonDelete, &QPushButton::clicked, this, &TNamedDateEditor::ButtonDeleteClick);
    connect(m_ui->ButtonSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TNamedDateEditor::~TNamedDateEditor() = default;

void TNamedDateEditor::Fill(const QStringList& namedDateList)
{
    m_model->Refill(namedDateList);
    m_ui->Grid->horizontalHeader()->resizeSection(TNamedDateGrid::NameColumn, NameColumnWidth);
    m_ui->Grid->SetCurrentCell(TNamedDateGrid::NameColumn, TNamedDateGrid::FirstEntryRow);
    m_ui->Grid->scrollToTop();
    // Set after SetCurrentCell, because a move that passes through VLESelectCell sets this button
    // by the row's content.
    m_ui->ButtonDelete->setEnabled(false);
    m_ui->ButtonSave->setEnabled(false);
    setResult(QDialog::Rejected);
    const QString marked = m_grid.MarkedNamesMessage();
    if (!marked.isEmpty())
        m_messages.Warning(marked);
}

void TNamedDateEditor::VLESelectCell(int /*column*/, int row, bool& allowed)
{
    if (TNamedDateGrid::IsLocked(row)) {
        // The current cell stays, and so does the state of 削除 that belongs to it.
        m_messages.Error(QStringLiteral("\"今日\" は編集、削除できません。"));
        allowed = false;
        return;
    }
    // Asks about the row passed in, not the grid's current one: the move has not happened yet.
    m_ui->ButtonDelete->setEnabled(m_grid.DeleteEnabled(row));
}

bool TNamedDateEditor::VLESetEditText(int column, int row, const QString& text)
{
    // An expression is not judged while it is typed, since it is often incomplete then;
    // ValidateCell evaluates it when the cell is left.
    if (column != TNamedDateGrid::NameColumn)
        return true;
    const QString refusal = m_grid.NameRefusal(row, text);
    if (refusal.isEmpty())
        return true;
    m_messages.Error(refusal);
    return false;
}

bool TNamedDateEditor::ValidateCell(int column, int row, const QString& name, const QString& expression)
{
    // An entry is written as "name,expression" and split at its first comma: the name "A,B" with
    // the expression "X" would come back as the name "A" with "B,X".
    if (column == TNamedDateGrid::NameColumn && name.contains(u',')) {
        m_messages.Error(QStringLiteral("名前にカンマを含めることはできません。"));
        return false;
    }
    TMessageBoxDiagnostics diagnostics(m_messages);
    if (column == TNamedDateGrid::ExpressionColumn && !m_dates.EvaluateDateSpec(expression, expression, diagnostics))
        return false;
    // Switched on here but not off, so an earlier change stays to be saved. A row with just a name
    // does not count yet; it does once its expression is filled in too.
    if (!m_ui->ButtonSave->isEnabled())
        m_ui->ButtonSave->setEnabled(!name.isEmpty() && !expression.isEmpty());
    // The cell may be validated after the current row has moved on; 削除 belongs to the current row
    // and must not follow another one.
    if (m_ui->Grid->Row() == row)
        m_ui->ButtonDelete->setEnabled(m_grid.DeleteEnabled(row));
    return true;
}

void TNamedDateEditor::ButtonDeleteClick()
{
    const int row = m_ui->Grid->Row();
    if (TNamedDateGrid::IsLocked(row)) {
        m_messages.Error(QStringLiteral("\"今日\" は削除できません。"));
        return;
    }
    if (row < TNamedDateGrid::FirstEntryRow)
        return;
    const QString question =
        u'"' + m_grid.Name(row) + QStringLiteral(", ") + m_grid.Expression(row) + QStringLiteral("\" を削除しますか？");
    if (m_messages.Show(TMessageKind::Confirmation, question, TMessageButtons::OkCancel) != TMessageAnswer::Ok)
        return;
    m_model->DeleteRow(row);
    m_ui->ButtonSave->setEnabled(true);
    CurrentAfterRemoval(row);
}

void TNamedDateEditor::InsertRowKey(int row)
{
    // The model tells where the row really went, which need not be the row asked for. 保存 stays as
    // it is, because an empty row is nothing to save until ValidateCell finds it complete.
    const int inserted = m_model->InsertRow(row);
    m_ui->Grid->SetCurrentCell(TNamedDateGrid::NameColumn, inserted);
    m_ui->ButtonDelete->setEnabled(false);
}

void TNamedDateEditor::DeleteRowKey(int row)
{
    if (row < TNamedDateGrid::FirstEntryRow)
        return;
    // Unlike a deletion through 削除 it is not confirmed; a row that held an
    // entry still makes the list one to save, so that closing asks first.
    const bool held = !m_grid.IsEmpty(row);
    // Whether the row held an entry had to be read before this call; afterwards the number can
    // belong to the row that moved up.
    m_model->DeleteRow(row);
    if (held)
        m_ui->ButtonSave->setEnabled(true);
    CurrentAfterRemoval(row);
}

void TNamedDateEditor::UndoRowKey(int row)
{
    // Outside an edit nothing is left to put back: an empty row goes.
    if (row >= TNamedDateGrid::FirstEntryRow && m_grid.IsEmpty(row)) {
        m_model->DeleteRow(row);
        CurrentAfterRemoval(row);
    }
}

void TNamedDateEditor::CurrentAfterRemoval(int row)
{
    // Rows count from 1, so the row count is also the last row's number. If row 6 of 6 is deleted,
    // last is 5 and min(6, 5) selects row 5; if row 3 is deleted, row 3 is selected again, now
    // holding the entry that followed.
    const int last = m_grid.RowCount();
    // With no entry row left, the selection goes to row 0, because the row of "今日" would be
    // refused by VLESelectCell.
    if (last < TNamedDateGrid::FirstEntryRow) {
        m_ui->Grid->SetCurrentCell(TNamedDateGrid::NameColumn, 0);
        m_ui->ButtonDelete->setEnabled(false);
        return;
    }
    const int current = std::min(row, last);
    m_ui->Grid->SetCurrentCell(m_ui->Grid->Col(), current);
    m_ui->ButtonDelete->setEnabled(m_grid.DeleteEnabled(current));
}

void TNamedDateEditor::FormCloseQuery(int& result, bool& allowed)
{
    allowed = true;
    // Yes turns the closing into a save by changing result, No lets it close with the edits
    // dropped, and any other answer keeps the dialog open.
    if (m_ui->ButtonSave->isEnabled() && result != QDialog::Accepted) {
        switch (m_messages.Show(TMessageKind::Confirmation, QStringLiteral("日付が編集されています。保存しますか？"),
                                TMessageButtons::YesNoCancel)) {
        case TMessageAnswer::Yes:
            result = QDialog::Accepted;
            break;
        case TMessageAnswer::No:
            break;
        default:
            allowed = false;
            return;
        }
    }
    // Not an else branch: a Yes given just above must pass this test as well.
    if (result == QDialog::Accepted) {
        // Names the list held that the grid cannot keep apart would be
        // written as they are; they must be changed first.
        const QString marked = m_grid.MarkedNamesMessage();
        if (!marked.isEmpty()) {
            m_messages.Error(marked);
            allowed = false;
        }
    }
}

void TNamedDateEditor::done(int result)
{
    bool allowed = true;
    FormCloseQuery(result, allowed);
    // When closing is refused QDialog::done is not reached, so exec goes on with the edits intact.
    // Otherwise it gets the result as FormCloseQuery left it.
    if (allowed)
        QDialog::done(result);
}

void TNamedDateEditor::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Esc; taking the key here keeps the dialog open.
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // no button answers Esc
        return;
    }
    QDialog::keyPressEvent(event);
}

void TNamedDateEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; the position the user chose is kept then.
    if (event->spontaneous())
        return;
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    m_ui->Grid->setFocus();
}
