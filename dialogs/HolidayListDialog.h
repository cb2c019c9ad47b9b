#pragma once

#include <QDialog>
#include <QString>

#include <memory>

struct THolidayListComparison;
namespace Ui {
class THolidayListDialog;
}

// The differences between the published holiday list and the rules, one row
// a day in date order: the date, what differs, the list's name and the rule
// line. "追加" asks for the days the rules lack to be added (enabled only when
// there are such days); "閉じる", Esc and the title bar's close button close
// the dialog. The check box asks for the names to be compared too. The
// dialog only shows; THolidayListCheck decides and writes.
class THolidayListDialog : public QDialog {
    Q_OBJECT
public:
    static const QString& Title(); // "Quorvane - 祝日一覧との照合"

    explicit THolidayListDialog(QWidget* parent = nullptr);
    ~THolidayListDialog() override;

    Ui::THolidayListDialog& Controls() { return *m_ui; }

    // Shows comparison: its summary above the rows, one row per difference.
    void ShowComparison(const THolidayListComparison& comparison);
    bool CompareNames() const;

signals:
    void AddRequested();
    void CompareNamesChanged(bool on);

private:
    std::unique_ptr<Ui::THolidayListDialog> m_ui;
};
