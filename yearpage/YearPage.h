#pragma once

#include "YearPageContent.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The printed 年間カレンダー: one page holding the title line with the
// workplace's name, the twelve months with each month's 平日 and 休日 and the
// legend of the day marks (the year window's drawing, TYearGrid, without the
// window's marks of today, the period or a selection), and the year's figures. The same drawing goes to
// the printer, the PDF, PNG and SVG files and the command line's export.
//
// The page is laid out in tenths of a millimetre of the paper and painted
// scaled onto whatever rectangle of a device it is given; text is drawn as
// text (a PDF or SVG keeps it searchable).
class TYearPage {
public:
    TYearPage(const TYearPageContent& content, const TPageSetup& setup);

    // The paper's size in millimetres, in the setup's orientation.
    static QSizeF PaperMillimetres(const TPageSetup& setup);

    // The fonts the page draws its text in.
    static QList<QFont> Fonts();

    // Paints the whole page, its white paper included, scaled to fill target
    // (device coordinates of painter, the paper's proportions kept by the
    // caller).
    void Paint(QPainter& painter, const QRectF& target) const;

    // Where the months and their legend (TYearGrid) go, in page units
    // (tenths of a millimetre).
    const QRectF& MonthsArea() const { return m_monthsArea; }

private:
    void PaintHeading(QPainter& painter) const;
    void PaintFigures(QPainter& painter, const QRectF& area) const;

    const TYearPageContent& m_content;
    TPageSetup m_setup;
    QSizeF m_size;   // the paper in page units
    QRectF m_monthsArea;
    QRectF m_figuresArea;
};
