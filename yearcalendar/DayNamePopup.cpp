/*
 * Asks for the optional name of a rest day in a small window-modal dialog. Ask refills the same
 * widgets on each call and returns while the dialog is still open, so the answer comes through
 * QDialog's accepted and rejected signals, and Name is read after that.
 */
#include "DayNamePopup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDayNamePopup::TDayNamePopup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_caption(new QLabel(this))
    , m_names(new QComboBox(this))
{
    setObjectName(QStringLiteral("DayNamePopup"));
    // A small dialog of its own rather than a popup: screen readers list
    // dialogs among the program's windows, never popups.
    setWindowTitle(QStringLiteral("Quorvane - 休日の名前"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    m_caption->setObjectName(QStringLiteral("DayNameCaption"));
    layout->addWidget(m_caption);
    auto* prompt = new QLabel(QStringLiteral("休日の名前（省略できます）(&N):"), this);
    layout->addWidget(prompt);
    m_names->setObjectName(QStringLiteral("DayNameBox"));
    m_names->setEditable(true);
    // A typed name stays in the edit field and is not added to the list.
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setAccessibleName(QStringLiteral("休日の名前"));
    m_names->setMinimumContentsLength(16);
    // Lets the prompt's Alt+N move the focus to the box.
    prompt->setBuddy(m_names);
    layout->addWidget(m_names);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("休日にする"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("DayNameOk"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("DayNameCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TDayNamePopup::Ask(const QString& caption, const QStringList& names, const QPoint& globalPos)
{
    m_caption->setText(caption);
    m_names->clear();
    m_names->addItems(names);
    // Filling an empty combo box selects its first entry. Clearing that keeps an immediate Enter
    // from accepting a name nobody chose.
    m_names->setCurrentIndex(-1);
    m_names->setEditText(QString());
    adjustSize();
    move(globalPos);
    open();
    m_names->setFocus();
}

QString TDayNamePopup::Name() const
{
    // A name of spaces alone comes back empty, like no name.
    return m_names->currentText().trimmed();
}
