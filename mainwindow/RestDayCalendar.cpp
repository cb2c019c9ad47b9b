#include "RestDayCalendar.h"

#include "DaySerial.h"
#include "RestDayKindText.h"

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
    connect(this, &QCalendarWidget::currentPageChanged, this, &TRestDayCalendar::ShowRestDaysOfPage);
    // Saturdays and Sundays are rest days only where the rules say so: the
    // colour the calendar gives them marks the rules' rest days instead.
    m_restFormat = weekdayTextFormat(Qt::Sunday);
    const QTextCharFormat workday = weekdayTextFormat(Qt::Monday);
    setWeekdayTextFormat(Qt::Saturday, workday);
    setWeekdayTextFormat(Qt::Sunday, workday);
    if (m_yearEdit)
        connect(m_yearEdit, &QSpinBox::editingFinished, this, &TRestDayCalendar::UpdateHeader);
    UpdateHeader();
}

void TRestDayCalendar::SetRestDays(TRestDayLookup lookup)
{
    m_lookup = std::move(lookup);
    RefreshRestDays();
}

void TRestDayCalendar::RefreshRestDays()
{
    setDateTextFormat(QDate(), QTextCharFormat()); // forgets every day's format
    m_yearsShown.clear();
    ShowRestDaysOfPage();
}

void TRestDayCalendar::ShowRestDaysOfPage()
{
    if (!m_lookup)
        return;
    const int page = yearShown();
    const int month = monthShown();
    for (const int year : {month == 1 ? page - 1 : page, page, month == 12 ? page + 1 : page}) {
        if (year < FirstYear || year > LastYear || m_yearsShown.contains(year))
            continue;
        m_yearsShown.insert(year);
        for (const TNamedRestDay& day : m_lookup(year)) {
            const TYmd ymd = YmdFromSerial(day.Date);
            QTextCharFormat format;
            if (day.Kind == TRestDayKind::Working) {
                format.setForeground(palette().color(QPalette::Text));
            } else {
                format.setForeground(m_restFormat.foreground());
            }
            // A day that is a rest day by the weekly rules alone is named by its kind.
            format.setToolTip(day.Kind == TRestDayKind::Weekly ? RestDayKindText(day.Kind) : day.Name);
            setDateTextFormat(QDate(ymd.Year, ymd.Month, ymd.Day), format);
        }
    }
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
