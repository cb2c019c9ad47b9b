#include "RestDayCalendar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QToolButton>

namespace {

const QString kYearSuffix = QStringLiteral("年");

} // namespace

TRestDayCalendar::TRestDayCalendar(QWidget* parent)
    : QCalendarWidget(parent)
    , m_monthButton(findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")))
    , m_yearButton(findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton")))
    , m_yearEdit(findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit")))
{
    // The navigation bar lays out month, then year; Japanese reads year, then month.
    if (m_monthButton && m_yearButton) {
        if (auto* bar = qobject_cast<QHBoxLayout*>(m_yearButton->parentWidget()->layout())) {
            const int year = bar->indexOf(m_yearButton);
            const int month = bar->indexOf(m_monthButton);
            if (year > month && month >= 0) {
                bar->removeWidget(m_yearButton);
                bar->insertWidget(month, m_yearButton);
            }
        }
    }
    // Connected after the calendar's own handlers, so these run once it has
    // written the year's plain number. The field where the year is typed
    // keeps the plain number: the calendar reads its text back as a number.
    connect(this, &QCalendarWidget::currentPageChanged, this, &TRestDayCalendar::UpdateHeader);
    if (m_yearEdit)
        connect(m_yearEdit, &QSpinBox::editingFinished, this, &TRestDayCalendar::UpdateHeader);
    UpdateHeader();
}

void TRestDayCalendar::UpdateHeader()
{
    if (!m_yearButton)
        return;
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString year = numbers.toString(yearShown());
    if (m_yearButton->text() != year + kYearSuffix)
        m_yearButton->setText(year + kYearSuffix);
}

void TRestDayCalendar::changeEvent(QEvent* event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        UpdateHeader();
}

void TRestDayCalendar::showEvent(QShowEvent* event)
{
    QCalendarWidget::showEvent(event);
    UpdateHeader();
}
