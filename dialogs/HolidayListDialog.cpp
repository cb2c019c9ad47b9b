/*
 * Turns a comparison into table rows and passes button and check box actions on as signals.
 * ShowComparison rebuilds the whole display each time and keeps no reference to the comparison, so
 * it can be called again while the dialog is open.
 */
#include "HolidayListDialog.h"

#include "HolidayListComparison.h"
#include "HolidayListTexts.h"
#include "ui_HolidayListDialog.h"

#include <QHeaderView>

THolidayListDialog::THolidayListDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::THolidayListDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->DifferenceList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->DifferenceList->header()->setStretchLastSection(true);
    connect(m_ui->AddButton, &QPushButton::clicked, this, &THolidayListDialog::AddRequested);
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // The signal carries the new state, but a receiver may ignore it and ask CompareNames instead,
    // as THolidayListCheck does.
    connect(m_ui->NamesCheckBox, &QCheckBox::toggled, this, &THolidayListDialog::CompareNamesChanged);
}

THolidayListDialog::~THolidayListDialog() = default;

const QString& THolidayListDialog::Title()
{
    static const QString title = QStringLiteral("Quorvane - 祝日一覧との照合");
    return title;
}

void THolidayListDialog::ShowComparison(const THolidayListComparison& comparison)
{
    m_ui->SummaryLabel->setText(THolidayListTexts::Summary(comparison));
    QTreeWidget* list = m_ui->DifferenceList;
    // Deletes the items of the previous comparison; without it a refresh would add its rows below
    // the old ones.
    list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(comparison.Differences.size()));
    for (const THolidayDifference& d : comparison.Differences) {
        // Created without a parent; the tree takes ownership in addTopLevelItems below. The order
        // of the strings is the order of the columns.
        auto* row = new QTreeWidgetItem(QStringList{THolidayListTexts::DateText(d.Date),
                                                    THolidayListTexts::KindCaption(d.Kind), d.ListName,
                                                    THolidayListTexts::RuleText(d)});
        row->setToolTip(0, THolidayListTexts::DifferenceLine(d));
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    if (!rows.isEmpty())
        list->setCurrentItem(rows.first());
    // Only NotInRules days can be added: three NotInList differences and no NotInRules one leave
    // the button disabled.
    m_ui->AddButton->setEnabled(comparison.Count(THolidayDifferenceKind::NotInRules) > 0);
}

bool THolidayListDialog::CompareNames() const
{
    return m_ui->NamesCheckBox->isChecked();
}
