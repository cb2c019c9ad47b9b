/*
 * Builds the preview dialog of a calendar import entirely in its constructor, from a
 * TCalendarImportPreview it reads but does not keep. The preview decides the summary sentence, the
 * text of the view and which buttons exist. The answer leaves through the QDialog result, so a
 * caller runs exec() and compares it with Accepted.
 */
#include "CalendarImportDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCalendarImportDialog::TCalendarImportDialog(const TCalendarImportPreview& preview, QWidget* parent)
    : QDialog(parent)
    , m_summary(new QLabel(this))
    , m_lines(new QPlainTextEdit(this))
    , m_buttons(new QDialogButtonBox(this))
{
    setObjectName(QStringLiteral("calendarImportDialog"));
    setWindowTitle(QStringLiteral("Quorvane - 取り込み"));
    const QString file = QFileInfo(preview.Path).fileName();
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    m_summary->setText(preview.IsEmpty()
            ? QStringLiteral("%1 から Specialday.TXT に加える日はありません。").arg(file)
            : QStringLiteral("%1 から Specialday.TXT に次の %2 行を加えます。")
                  .arg(file)
                  .arg(preview.Lines.size()));
    // Joins up to two blocks: the lines to add, then a heading with the notes. The empty string
    // between them goes in only when both exist: two lines and one note give five rows, a note
    // alone gives two.
    QStringList text = preview.Lines;
    if (!preview.Lines.isEmpty() && !preview.Notes.isEmpty())
        text << QString();
    if (!preview.Notes.isEmpty())
        text << QStringLiteral("加えないもの:") << preview.Notes;
    m_lines->setObjectName(QStringLiteral("linesView"));
    m_lines->setReadOnly(true);
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_lines->setPlainText(text.join(u'\n').trimmed());
    m_lines->setAccessibleName(QStringLiteral("加える行"));
    if (preview.IsEmpty()) {
        // Close has the reject role, so an empty preview offers no button that accepts.
        m_buttons->addButton(QDialogButtonBox::Close);
    } else {
        // Only the caption changes; the button keeps the accept role of Ok, which the connection
        // below relies on.
        m_buttons->addButton(QDialogButtonBox::Ok)->setText(QStringLiteral("追加"));
        m_buttons->addButton(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    }
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_lines, 1);
    layout->addWidget(m_buttons);
    resize(560, 380);
}
