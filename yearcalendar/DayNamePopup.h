#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

// The small dialog "Quorvane - 休日の名前" that asks for the optional name of
// new rest days (「夏季休暇」), beside the days chosen, over the year window
// alone. It offers the names the rest-day lines already use; an empty name is
// no name. Enter or 休日にする takes it, Escape or キャンセル leaves the days as
// they were.
class TDayNamePopup : public QDialog {
    Q_OBJECT
public:
    explicit TDayNamePopup(QWidget* parent);

    // Opens at globalPos (the chosen days' corner) for days described by
    // caption (「2027年8月13日（金）から2027年8月16日（月）まで」), offering names.
    void Ask(const QString& caption, const QStringList& names, const QPoint& globalPos);
    QString Name() const;

private:
    QLabel* m_caption;
    QComboBox* m_names;
};
