#pragma once

#include <QCalendarWidget>

class QSpinBox;
class QToolButton;

// The date pickers' drop-down calendar. Its header reads in Japanese order,
// year before month: "2026年12月".
class TRestDayCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TRestDayCalendar(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Puts the year before the month and gives the year its "年"; the
    // calendar rewrites the year's text whenever the page changes.
    void UpdateHeader();

    QToolButton* m_monthButton = nullptr;
    QToolButton* m_yearButton = nullptr;
    QSpinBox* m_yearEdit = nullptr;
};
