#pragma once

#include "YearGridContent.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

// The twelve month calendars of a year, painted on any QPainter into any
// rectangle: the year window, the printed page and the exported files all
// draw them with this class. Each month has its title, the weekday headers
// in Japanese from Sunday (日 月 火 水 木 金 土), six week rows and the line
// 平日 N日・休日 M日 under it; below the months a legend names the marks.
//
// The months reflow with the rectangle's shape: 6×2, 4×3, 3×4 or 2×6
// (columns × rows), whichever gives the largest days, and every length and
// text size is a fraction of a day's height, so the drawing scales as a
// whole. Each kind of day has a fill that differs in lightness as well as in
// hue (it survives a grey print) and a mark of its own shape (it survives
// colour blindness): ● 祝日, ○ 振替休日・国民の休日, ■ 会社の休日 (Specialday.TXT
// and the rest-day lines of Holiday.TXT), ▲ 出勤日; weekly rest days are grey
// without a mark, ordinary working days white. Rest days have bold numbers.
class TYearGrid {
public:
    // How a day is drawn; every day is exactly one of these.
    enum class TLook : std::uint8_t {
        Working,    // 平日
        National,   // 祝日
        BuiltIn,    // 振替休日・国民の休日
        Workplace,  // 会社の休日
        Weekly,     // 週休日
        Forced,     // 出勤日
    };
    static TLook LookOf(TRestDayKind kind);
    // The legend's words for a look: 平日, 祝日, 振替休日・国民の休日, 会社の休日, 週休日, 出勤日.
    static QString LookCaption(TLook look);

    explicit TYearGrid(TYearGridContent content);

    // The font family and style the text is drawn in (its size is set by the
    // layout); the application's font until set.
    void SetFont(const QFont& font);
    void SetMarks(const TYearGridMarks& marks) { m_marks = marks; }
    const TYearGridMarks& Marks() const { return m_marks; }
    void SetLegendShown(bool shown) { m_legendShown = shown; }
    const TYearGridContent& Content() const { return m_content; }

    // Lays the months out in rect (the painter's coordinates); painting and
    // the hit tests use the last layout. A rectangle too small for anything
    // to be read lays out nothing (CellHeight 0).
    void Layout(const QRectF& rect);
    void Paint(QPainter& painter) const;

    int Columns() const { return m_columns; }
    // The height of one day, the unit of every other length.
    double CellHeight() const { return m_cell; }
    // The whole month at index (0..11, in the content's order): title to footer.
    QRectF MonthRect(int index) const;
    // The day's square; empty when the day is not shown.
    QRectF DayRect(TDate date) const;
    // The day under point; none between days, on titles, headers or the legend.
    std::optional<TDate> DayAt(QPointF point) const;
    // The legend's rectangle; empty when it is not shown.
    QRectF LegendRect() const { return m_legend; }

    // The look of a day shown; Working for any other day.
    TLook LookOfDay(TDate date) const;
    // The index of the month that shows date, or -1.
    int MonthIndexOf(TDate date) const;

private:
    struct TMonthDays {
        TDate First{};  // the 1st
        int Length = 0; // 28..31
        int Lead = 0;   // weekday column of the 1st, 0 = Sunday .. 6 = Saturday
        std::array<TLook, 31> Looks{};
    };
    QFont FontOf(double sizeInCells, bool bold) const;
    void PaintMonth(QPainter& painter, int index) const;
    void PaintDay(QPainter& painter, const QRectF& cell, TDate date, int dayOfMonth, TLook look) const;
    void PaintLegend(QPainter& painter) const;
    // Lines the legend needs at a day height of cell within width.
    int LegendLines(double cell, double width) const;

    TYearGridContent m_content;
    std::array<TMonthDays, 12> m_days;
    TYearGridMarks m_marks;
    QFont m_font;
    bool m_legendShown = true;
    // The layout.
    int m_columns = 4;
    double m_cell = 0;      // a day's height
    double m_cellWidth = 0; // a day's width
    QPointF m_origin;       // top-left of the first month
    QRectF m_legend;
    int m_legendLines = 1;
};
