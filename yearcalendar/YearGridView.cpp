/*
 * Lays twelve months out on the widget and turns mouse, keyboard and focus events into a focused
 * day, a selected range and signals. The event handlers change the focus, anchor and selection,
 * then ApplyMarks hands that state to the grid, lays it out and asks for a repaint. A choice
 * leaves as DaysChosen; no rule is changed here, and the receiver decides what the days become.
 * SetContent fixes the span of days that bounds the focus, so it has to run before the focus can
 * move anywhere useful.
 */
#include "YearGridView.h"

#include "DayDescription.h"
#include "QDateSerial.h"
#include "YearGridAccessible.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

TYearGridView::TYearGridView(QWidget* parent)
    : QWidget(parent)
    , m_grid(TYearGridContent{})
{
    TYearGridAccessible::Install();
    setObjectName(QStringLiteral("YearGrid"));
    setAccessibleName(QStringLiteral("年間カレンダーの日"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(360, 300);
}

TYearGridView::~TYearGridView() = default;

TDayRange TYearGridView::RangeOf(TDate a, TDate b)
{
    return a <= b ? TDayRange{a, b} : TDayRange{b, a};
}

// Derives the span from the outer months: April 2027 to March 2028 gives 1 April 2027 to 31 March
// 2028. The selection and a running drag are dropped, since they were made on the months being
// replaced.
void TYearGridView::SetContent(TYearGridContent content)
{
    const TYearMonth& first = content.Months.front();
    const TYearMonth& last = content.Months.back();
    m_first = SerialFromQDate(QDate(first.Year, first.Month, 1));
    // Going one month on and one day back finds the month's end whatever its length: for February
    // 2028, 1 March less a day is the 29th.
    m_last = SerialFromQDate(QDate(last.Year, last.Month, 1).addMonths(1).addDays(-1));
    m_grid = TYearGrid(std::move(content));
    // The grid was just replaced, so it needs the widget's font again before ApplyMarks lays it
    // out.
    m_grid.SetFont(font());
    if (m_focus < m_first || m_focus > m_last)
        m_focus = m_today && *m_today >= m_first && *m_today <= m_last ? *m_today : m_first;
    m_selection.reset();
    m_dragging = false;
    ApplyMarks();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void TYearGridView::SetToday(std::optional<TDate> today)
{
    m_today = today;
    ApplyMarks();
}

void TYearGridView::SetPeriod(std::optional<TDayRange> period)
{
    m_period = period;
    ApplyMarks();
}

void TYearGridView::SetEditable(bool editable)
{
    m_editable = editable;
    if (!editable)
        ClearSelection();
}

void TYearGridView::ClearSelection()
{
    m_selection.reset();
    m_dragging = false;
    ApplyMarks();
}

void TYearGridView::SetFocusDay(TDate date)
{
    MoveFocus(date, false);
}

// A day outside the span is ignored, not clamped as MoveFocus would do, so a neighbouring day is
// never chosen in its place.
void TYearGridView::ChooseDay(TDate date)
{
    if (date < m_first || date > m_last)
        return;
    MoveFocus(date, false);
    if (m_editable)
        emit DaysChosen({date, date}, date);
}

// Builds the marks afresh from the members, so a mark that was reset disappears. Whoever changes
// one of those members must call this for the change to show.
void TYearGridView::ApplyMarks()
{
    TYearGridMarks marks;
    marks.Today = m_today;
    marks.Period = m_period;
    marks.Selection = m_selection;
    // The frame is drawn only while the view has keyboard focus, which is why both focus events
    // end up here.
    if (hasFocus())
        marks.Focus = m_focus;
    m_grid.SetMarks(marks);
    m_grid.Layout(QRectF(rect()).adjusted(4, 4, -4, -4));
    update();
}

// Finds the month, then searches its days by bisection, which needs Days sorted by date. The
// pointer leads into the grid's content, so do not keep it across SetContent.
const TNamedRestDay* TYearGridView::DayOf(TDate date) const
{
    const int index = m_grid.MonthIndexOf(date);
    if (index < 0)
        return nullptr;
    const std::vector<TNamedRestDay>& days = m_grid.Content().Months[static_cast<std::size_t>(index)].Days;
    const auto it = std::lower_bound(days.begin(), days.end(), date,
                                     [](const TNamedRestDay& d, TDate x) { return d.Date < x; });
    // lower_bound gives the first entry not before date, which may be a later day, hence the
    // comparison.
    return it != days.end() && it->Date == date ? &*it : nullptr;
}

// An entry alone does not make a rest day: a day may be listed with the kind Working.
bool TYearGridView::IsRestDay(TDate date) const
{
    const TNamedRestDay* day = DayOf(date);
    return day && day->Kind != TRestDayKind::Working;
}

QString TYearGridView::DescriptionOf(TDate date) const
{
    return DayDescription(date, DayOf(date));
}

QString TYearGridView::ToolTipOf(TDate date) const
{
    QString tip = DescriptionOf(date);
    const QString origin = m_origin ? m_origin(date) : QString();
    if (!origin.isEmpty())
        tip += u'\n' + origin;
    return tip;
}

QRect TYearGridView::DayRectOf(TDate date) const
{
    return m_grid.DayRect(date).toAlignedRect();
}

bool TYearGridView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<TDate> date = m_grid.DayAt(help->pos()))
            QToolTip::showText(help->globalPos(), ToolTipOf(*date), this, DayRectOf(*date));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TYearGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_grid.Paint(painter);
}

void TYearGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyMarks();
}

void TYearGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::optional<TDate> date = m_grid.DayAt(event->position());
    if (!date)
        return;
    // With the focus on 3 May, Shift+click on 6 May selects 3 to 6 May and keeps the 3rd as
    // anchor. This must be read before m_focus is overwritten below.
    if ((event->modifiers() & Qt::ShiftModifier) && m_editable) {
        // From the focused day to this one.
        m_anchor = m_focus;
    } else {
        m_anchor = *date;
    }
    m_focus = *date;
    if (m_editable) {
        m_dragging = true;
        m_selection = RangeOf(m_anchor, *date);
    }
    ApplyMarks();
    TellFocus();
}

void TYearGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    if (const std::optional<TDate> date = m_grid.DayAt(event->position())) {
        // Moves within the same square leave the range as it is and cost no new layout.
        if (!m_selection || RangeOf(m_anchor, *date).First != m_selection->First ||
            RangeOf(m_anchor, *date).Last != m_selection->Last) {
            m_selection = RangeOf(m_anchor, *date);
            m_focus = *date;
            ApplyMarks();
        }
    }
}

void TYearGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The drag ends before the signal, so a receiver that opens a popup does not find it still
    // running. The selection stays until the receiver clears it.
    m_dragging = false;
    if (m_selection)
        emit DaysChosen(*m_selection, m_anchor);
}

// Clamps to the span, so Right on the last day stays there. The anchor is taken only when a
// selection begins: from the 10th, Shift+Right twice gives 10 to 11, then 10 to 12, and Shift+Left
// returns to 10 to 11.
void TYearGridView::MoveFocus(TDate date, bool extend)
{
    date = std::clamp(date, m_first, m_last);
    if (extend && m_editable) {
        if (!m_selection)
            m_anchor = m_focus;
        m_selection = RangeOf(m_anchor, date);
    } else {
        m_selection.reset();
    }
    m_focus = date;
    ApplyMarks();
    TellFocus();
}

void TYearGridView::TellFocus()
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // Accessible children are numbered from 0 at the first day shown, so 3 January in a year from
    // January is child 2.
    focus.setChild(m_focus - m_first);
    QAccessible::updateAccessibility(&focus);
}

void TYearGridView::keyPressEvent(QKeyEvent* event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        MoveFocus(m_focus - 1, extend);
        return;
    case Qt::Key_Right:
        MoveFocus(m_focus + 1, extend);
        return;
    case Qt::Key_Up:
        MoveFocus(m_focus - 7, extend);
        return;
    case Qt::Key_Down:
        MoveFocus(m_focus + 7, extend);
        return;
    case Qt::Key_Home:
        if (m_today && *m_today >= m_first && *m_today <= m_last)
            MoveFocus(*m_today, false);
        else
            emit TodayRequested();
        return;
    case Qt::Key_PageUp:
        emit YearStepRequested(-1);
        return;
    case Qt::Key_PageDown:
        emit YearStepRequested(1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_editable) {
            const TDayRange days = m_selection ? *m_selection : TDayRange{m_focus, m_focus};
            emit DaysChosen(days, m_selection ? m_anchor : m_focus);
        }
        return;
    case Qt::Key_Escape:
        if (m_selection) {
            ClearSelection();
            return;
        }
        // Without a selection, Escape goes on to the base class, so that a parent can still act on
        // it.
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TYearGridView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    ApplyMarks();
    TellFocus();
}

void TYearGridView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    ApplyMarks();
}
