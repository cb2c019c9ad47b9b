#pragma once

#include "YearGrid.h"

#include <QWidget>

#include <functional>
#include <optional>

// The twelve months on screen: the year grid fitted to the widget, a day
// under the keyboard's focus, and the choosing of days. A click chooses one
// day, a drag or a Shift+click the days from the first to the last; Space
// or Enter chooses the focused day (or the days Shift+arrows selected). The
// arrows move a day or a week, Home goes to today; PageUp and PageDown ask
// for the year before or after. Hover shows the day in words and the line
// that made it. Each day is an accessible child of the view, named as the
// tooltip names it.
class TYearGridView : public QWidget {
    Q_OBJECT
public:
    explicit TYearGridView(QWidget* parent = nullptr);
    ~TYearGridView() override;

    // Shows content; the focus stays on its day when the new months show it,
    // else goes to today when shown, else to the first day.
    void SetContent(TYearGridContent content);
    void SetToday(std::optional<TDate> today);
    void SetPeriod(std::optional<TDayRange> period);
    // While not editable a click only moves the focus and nothing is chosen.
    void SetEditable(bool editable);
    bool IsEditable() const { return m_editable; }
    // The line that made a day what it is, for its tooltip; empty: none.
    void SetOriginLookup(std::function<QString(TDate)> lookup) { m_origin = std::move(lookup); }
    void ClearSelection();

    const TYearGrid& Grid() const { return m_grid; }
    TDate FirstDay() const { return m_first; }
    TDate LastDay() const { return m_last; }
    int DayCount() const { return m_last - m_first + 1; }
    TDate FocusDay() const { return m_focus; }
    void SetFocusDay(TDate date);
    // Focuses date and chooses it, as a click does (nothing while not editable).
    void ChooseDay(TDate date);
    const std::optional<TDayRange>& Selection() const { return m_selection; }

    // What the rules make date, or null for an ordinary working day.
    const TNamedRestDay* DayOf(TDate date) const;
    bool IsRestDay(TDate date) const;
    // 「2027年5月3日（月） 祝日 憲法記念日」
    QString DescriptionOf(TDate date) const;
    // The description, and the line that made the day on a second line.
    QString ToolTipOf(TDate date) const;
    // The day's square in the view's coordinates; empty when not shown.
    QRect DayRectOf(TDate date) const;

signals:
    // The user chose days (one day: First == Last); anchor is the day the
    // choice started from (the clicked or focused day), whose kind decides
    // what the change is.
    void DaysChosen(TDayRange days, TDate anchor);
    // A click, Space or Enter chose a day while editing is not offered: the
    // window says why instead of doing nothing without a word.
    void ChoiceRefused();
    // PageUp (-1) or PageDown (+1).
    void YearStepRequested(int step);
    // Home while today lies in another year: the window is to show today's.
    void TodayRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplyMarks();
    void MoveFocus(TDate date, bool extend);
    void TellFocus();
    static TDayRange RangeOf(TDate a, TDate b);

    TYearGrid m_grid;
    TDate m_first{};
    TDate m_last{};
    std::optional<TDate> m_today;
    std::optional<TDayRange> m_period;
    std::optional<TDayRange> m_selection;
    TDate m_focus{};
    TDate m_anchor{};      // where a drag or a Shift selection started
    bool m_dragging = false;
    bool m_editable = false;
    std::function<QString(TDate)> m_origin;
};
