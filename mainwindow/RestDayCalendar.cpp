#include "RestDayCalendar.h"

#include "DaySerial.h"
#include "RestDayKindText.h"
#include "WrittenDate.h"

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
    // Japanese whatever the user's locale: a Japanese calendar among Japanese labels.
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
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
            const QDate date(ymd.Year, ymd.Month, ymd.Day);
            QTextCharFormat format;
            if (day.Kind == TRestDayKind::Working) {
                format.setForeground(palette().color(QPalette::Text));
            } else {
                // A national holiday is red also on a Saturday, as on printed calendars.
                const bool holiday = day.Kind == TRestDayKind::National || day.Kind == TRestDayKind::Substitute ||
                                     day.Kind == TRestDayKind::InBetween;
                if (date.dayOfWeek() == Qt::Saturday && !holiday)
                    format.setForeground(QColor(0x00, 0x40, 0xd0));
                else
                    format.setForeground(m_restFormat.foreground());
                format.setFontWeight(QFont::Bold);
            }
            // A day that is a rest day by the weekly rules alone is named by its kind.
            format.setToolTip(day.Kind == TRestDayKind::Weekly ? RestDayKindText(day.Kind) : day.Name);
            setDateTextFormat(date, format);
        }
    }
}

void TRestDayCalendar::UpdateHeader()
{
    if (!m_yearButton)
        return;
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    QString year = numbers.toString(yearShown()) + kYearSuffix;
    if (m_eraShown) {
        // The era of the month's last day: 2019年5月 is 令和元年, 1989年1月 平成元年.
        const QDate last = QDate(yearShown(), monthShown(), 1).addMonths(1).addDays(-1);
        const QString era = WrittenDate::EraDateText(SerialFromYmd(last.year(), last.month(), last.day()));
        const qsizetype yearEnd = era.indexOf(u'年');
        if (yearEnd > 0)
            year += u'（' + era.left(yearEnd + 1) + u'）';
    }
    if (m_yearButton->text() != year)
        m_yearButton->setText(year);
}

void TRestDayCalendar::SetEraShown(bool on)
{
    m_eraShown = on;
    UpdateHeader();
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
