// The month grid painted into images, with no widget: its reflow, its hit
// tests and the marks each kind of day gets.

#include "YearGrid.h"

#include "QDateSerial.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TDate Day(int y, int m, int d)
{
    return SerialFromQDate(QDate(y, m, d));
}

// 2027 from January, with a few days of every kind in May and August.
TYearGridContent Content2027(int startMonth = 1)
{
    TYearGridContent content;
    for (int i = 0; i < 12; ++i) {
        TYearMonth& month = content.Months[static_cast<std::size_t>(i)];
        month.Year = 2027 + (startMonth - 1 + i) / 12;
        month.Month = (startMonth - 1 + i) % 12 + 1;
        month.WorkingDays = 20;
        month.RestDays = QDate(month.Year, month.Month, 1).daysInMonth() - 20;
    }
    auto& may = content.Months[static_cast<std::size_t>((5 - startMonth + 12) % 12)].Days;
    may = {{Day(2027, 5, 1), TRestDayKind::Weekly, QStringLiteral("休日")},
           {Day(2027, 5, 3), TRestDayKind::National, QStringLiteral("憲法記念日")},
           {Day(2027, 5, 6), TRestDayKind::Substitute, QStringLiteral("振替休日")},
           {Day(2027, 5, 8), TRestDayKind::Working, QStringLiteral("出勤日")}};
    auto& august = content.Months[static_cast<std::size_t>((8 - startMonth + 12) % 12)].Days;
    august = {{Day(2027, 8, 13), TRestDayKind::Rest, QStringLiteral("夏季休暇")}};
    return content;
}

QImage Painted(const TYearGrid& grid, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    grid.Paint(painter);
    return image;
}

int Lightness(QRgb pixel)
{
    return qGray(pixel);
}

} // namespace

TEST(YearGridTest, MonthsReflowWithTheShapeOfTheRectangle)
{
    const struct {
        QSize Size;
        int Columns;
    } kCases[] = {
        {{1900, 500}, 6},  // a wide strip: 6 × 2
        {{1280, 800}, 4},  // the usual window: 4 × 3
        {{820, 1160}, 3},  // a portrait page: 3 × 4
        {{420, 1500}, 2},  // a tall, narrow window: 2 × 6
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.Size.width()).arg(c.Size.height()).toStdString());
        TYearGrid grid(Content2027());
        grid.Layout(QRectF(QPointF(0, 0), c.Size));
        EXPECT_EQ(grid.Columns(), c.Columns);
        // Everything inside the rectangle.
        const QRectF all(QPointF(0, 0), c.Size);
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(all.contains(grid.MonthRect(i))) << i;
        EXPECT_TRUE(all.contains(grid.LegendRect()));
    }
}

TEST(YearGridTest, EverythingScalesWithTheRectangle)
{
    TYearGrid grid(Content2027());
    grid.Layout(QRectF(0, 0, 1200, 800));
    const double cell = grid.CellHeight();
    const QRectF may3 = grid.DayRect(Day(2027, 5, 3));
    grid.Layout(QRectF(0, 0, 2400, 1600));
    EXPECT_NEAR(grid.CellHeight(), 2 * cell, 1e-9);
    EXPECT_NEAR(grid.DayRect(Day(2027, 5, 3)).width(), 2 * may3.width(), 1e-9);
    // Too small to read: nothing is laid out, nothing is hit.
    grid.Layout(QRectF(0, 0, 60, 40));
    EXPECT_EQ(grid.CellHeight(), 0);
    EXPECT_FALSE(grid.DayAt(QPointF(10, 10)));
}

TEST(YearGridTest, EveryDayIsHitInsideItsSquareAndNothingBetweenMonths)
{
    for (const int startMonth : {1, 4}) {
        SCOPED_TRACE(startMonth);
        TYearGrid grid(Content2027(startMonth));
        grid.Layout(QRectF(10, 20, 1280, 800)); // not at the origin: offsets count
        const TDate first = Day(2027, startMonth, 1);
        const TDate last = Day(startMonth == 1 ? 2027 : 2028, startMonth == 1 ? 12 : startMonth - 1,
                               startMonth == 1 ? 31 : 31);
        for (TDate d = first; d <= last; ++d) {
            const QRectF r = grid.DayRect(d);
            ASSERT_FALSE(r.isEmpty()) << d;
            EXPECT_EQ(grid.DayAt(r.center()), d);
            EXPECT_EQ(grid.DayAt(r.topLeft() + QPointF(1, 1)), d);
            EXPECT_EQ(grid.DayAt(r.bottomRight() - QPointF(1, 1)), d);
        }
        EXPECT_TRUE(grid.DayRect(first - 1).isEmpty());
        EXPECT_TRUE(grid.DayRect(last + 1).isEmpty());
        // A month's title line, and the empty squares before the 1st.
        const QRectF firstMonth = grid.MonthRect(0);
        EXPECT_FALSE(grid.DayAt(firstMonth.topLeft() + QPointF(2, 2)));
        const QRectF firstDay = grid.DayRect(first);
        if (firstDay.left() > firstMonth.left() + 1) {
            EXPECT_FALSE(grid.DayAt(QPointF(firstMonth.left() + 2, firstDay.center().y())));
        }
        EXPECT_FALSE(grid.DayAt(grid.LegendRect().center()));
    }
}

TEST(YearGridTest, SundayComesFirstInEveryRow)
{
    TYearGrid grid(Content2027());
    grid.Layout(QRectF(0, 0, 1280, 800));
    // 2027/5/2 is a Sunday, 2027/5/8 a Saturday: the first and last squares of a row.
    const QRectF sunday = grid.DayRect(Day(2027, 5, 2));
    const QRectF saturday = grid.DayRect(Day(2027, 5, 8));
    EXPECT_NEAR(sunday.left(), grid.MonthRect(4).left(), 1e-9);
    EXPECT_NEAR(saturday.right(), grid.MonthRect(4).right(), 1e-9);
    EXPECT_NEAR(sunday.top(), saturday.top(), 1e-9);
    // A 年度 starts with April: May is its second month.
    TYearGrid fiscal(Content2027(4));
    fiscal.Layout(QRectF(0, 0, 1280, 800));
    EXPECT_EQ(fiscal.MonthIndexOf(Day(2027, 5, 3)), 1);
    EXPECT_EQ(fiscal.MonthIndexOf(Day(2028, 3, 31)), 11);
    EXPECT_EQ(fiscal.MonthIndexOf(Day(2027, 3, 31)), -1);
}

TEST(YearGridTest, EachKindHasItsFillAndMarkThatStillDifferInGrey)
{
    TYearGrid grid(Content2027());
    const QSize size(2560, 1600); // days of about 50 pixels, so that a mark's stroke is a few pixels wide
    grid.Layout(QRectF(QPointF(0, 0), size));
    const QImage image = Painted(grid, size);
    // Where a day's mark sits (the centre of its top right corner; the left
    // of a ring's stroke there) and a spot of its plain fill (lower left).
    const auto markSpot = [&](TDate d, double left = 0) {
        const QRectF r = grid.DayRect(d);
        const double cell = grid.CellHeight();
        return QPoint(static_cast<int>(r.right() - (0.25 + left) * cell), static_cast<int>(r.top() + 0.25 * cell));
    };
    const auto fillSpot = [&](TDate d) {
        const QRectF r = grid.DayRect(d);
        const double cell = grid.CellHeight();
        return QPoint(static_cast<int>(r.left() + 0.15 * cell), static_cast<int>(r.bottom() - 0.3 * cell));
    };
    const struct {
        const char* Name;
        TDate Date;
        bool Marked;
    } kCases[] = {
        {"working", Day(2027, 5, 4), false},  {"weekly", Day(2027, 5, 1), false},
        {"national", Day(2027, 5, 3), true},  {"substitute", Day(2027, 5, 6), true},
        {"workplace", Day(2027, 8, 13), true}, {"forced", Day(2027, 5, 8), true},
    };
    QList<int> fills;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QRgb fill = image.pixel(fillSpot(c.Date));
        const QRgb mark = image.pixel(markSpot(c.Date, c.Date == Day(2027, 5, 6) ? 0.125 : 0));
        if (c.Marked)
            EXPECT_LT(Lightness(mark), 80) << "a dark mark beside the colour";
        else
            EXPECT_EQ(mark, fill) << "no mark";
        fills << Lightness(fill);
    }
    // In grey: the working day white, every rest day darker than it.
    EXPECT_EQ(fills[0], 255);
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(fills[i], 240) << kCases[i].Name;
    // The four marks are four shapes: the ring's centre is not filled.
    const QPoint ring = markSpot(Day(2027, 5, 6));
    const QPoint disc = markSpot(Day(2027, 5, 3));
    EXPECT_GT(Lightness(image.pixel(ring)), 150);
    EXPECT_LT(Lightness(image.pixel(disc)), 80);
}

TEST(YearGridTest, TodayIsOutlinedThePeriodBarredAndTheFocusFramed)
{
    TYearGrid grid(Content2027());
    TYearGridMarks marks;
    marks.Today = Day(2027, 5, 4);
    marks.Period = TDayRange{Day(2027, 5, 10), Day(2027, 5, 12)};
    grid.SetMarks(marks);
    const QSize size(1280, 800);
    grid.Layout(QRectF(QPointF(0, 0), size));
    const QImage image = Painted(grid, size);
    const double cell = grid.CellHeight();
    const auto leftEdge = [&](TDate d) {
        const QRectF r = grid.DayRect(d);
        return image.pixel(static_cast<int>(r.left() + 0.04 * cell), static_cast<int>(r.center().y()));
    };
    const auto bottomBar = [&](TDate d) {
        const QRectF r = grid.DayRect(d);
        return image.pixel(static_cast<int>(r.center().x()), static_cast<int>(r.bottom() - 0.12 * cell));
    };
    EXPECT_LT(Lightness(leftEdge(Day(2027, 5, 4))), 60);   // today's outline
    EXPECT_GT(Lightness(leftEdge(Day(2027, 5, 5))), 200);  // a day beside it
    for (int d = 10; d <= 12; ++d)
        EXPECT_LT(Lightness(bottomBar(Day(2027, 5, d))), 110) << d;
    EXPECT_GT(Lightness(bottomBar(Day(2027, 5, 13))), 200);
    EXPECT_GT(Lightness(bottomBar(Day(2027, 5, 9))), 200);
    // The legend names 今日 and 期間 only where they are shown: it needs more room.
    TYearGrid plain(Content2027());
    plain.Layout(QRectF(QPointF(0, 0), QSize(560, 1500)));
    grid.Layout(QRectF(QPointF(0, 0), QSize(560, 1500)));
    EXPECT_GE(grid.LegendRect().height() / grid.CellHeight(), plain.LegendRect().height() / plain.CellHeight());
}

TEST(YearGridTest, TheSamePaintOnAnyPainterScale)
{
    // The printed page paints in its own units, scaled: the drawing follows
    // the painter's transform, so a grid laid out at half the size and
    // painted at twice the scale covers the same pixels.
    TYearGrid grid(Content2027());
    grid.Layout(QRectF(0, 0, 1280, 800));
    const QImage direct = Painted(grid, QSize(1280, 800));
    TYearGrid half(Content2027());
    half.Layout(QRectF(0, 0, 640, 400));
    QImage scaled(QSize(1280, 800), QImage::Format_RGB32);
    scaled.fill(Qt::white);
    {
        QPainter painter(&scaled);
        painter.scale(2, 2);
        half.Paint(painter);
    }
    const QRectF r = grid.DayRect(Day(2027, 5, 3));
    const QPoint spot(static_cast<int>(r.left() + 0.15 * grid.CellHeight()),
                      static_cast<int>(r.bottom() - 0.3 * grid.CellHeight()));
    EXPECT_EQ(direct.pixel(spot), scaled.pixel(spot));
}
