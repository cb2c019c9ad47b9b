/*
 * Lays out and paints twelve months, and finds the day under a point. The constructor turns the
 * content into a table per month: the first day's serial, the length, the weekday offset and a
 * look for each day. Layout picks the column count and the size of a day, and the rectangles, the
 * hit test and the painting work from that result, so it has to run first and again after a change
 * of font, of legend or of the today and period marks. While the size is 0, painting draws nothing
 * and no point hits a day.
 */
#include "YearGrid.h"

#include "QDateSerial.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Lengths in days' heights (the layout's unit).
constexpr double kCellWidth = 1.3;   // a day's width: two digits and the mark
constexpr double kTitle = 1.3;       // the month's title line
constexpr double kHeader = 0.9;      // the weekday headers
constexpr double kFooter = 1.1;      // 平日 N日・休日 M日
// 9.1 days' heights wide and, on the next line, 9.3 high; the 6 stands for the week rows, which
// are reserved even in a month that fills only four or five.
constexpr double kMonthWidth = 7 * kCellWidth;
constexpr double kMonthHeight = kTitle + kHeader + 6 + kFooter;
constexpr double kGapX = 0.7;        // between months side by side
constexpr double kGapY = 0.5;        // between rows of months
constexpr double kLegendGap = 0.4;   // above the legend
constexpr double kLegendLine = 1.2;  // a line of the legend
constexpr double kLegendSample = 0.8;
constexpr double kInset = 0.05;      // the white between two days
constexpr double kMarkSize = 0.3;
constexpr double kPeriodBar = 0.16;

// Text sizes in days' heights.
constexpr double kNumberText = 0.5;
constexpr double kTitleText = 0.62;
constexpr double kSmallText = 0.45;

// Below this a day is too small to read: nothing is laid out.
constexpr double kSmallestCell = 6.0;

// Column counts tried, each giving 12 / columns rows.
constexpr int kColumnChoices[] = {6, 4, 3, 2};

struct TLookStyle {
    QColor Fill;
    QColor Text;
    bool Bold;
};

TLookStyle StyleOf(TYearGrid::TLook look)
{
    // Light fills of different lightness and hue (the Okabe-Ito vermillion
    // and blue, which colour-blind readers tell apart); the marks tell the
    // kinds apart without any colour.
    switch (look) {
    case TYearGrid::TLook::National:
        return {QColor(0xF3, 0xA5, 0x8F), QColor(0x7A, 0x1F, 0x00), true};
    case TYearGrid::TLook::BuiltIn:
        return {QColor(0xF9, 0xD3, 0xC6), QColor(0x7A, 0x1F, 0x00), true};
    case TYearGrid::TLook::Workplace:
        return {QColor(0x86, 0xB4, 0xDC), QColor(0x08, 0x2E, 0x57), true};
    case TYearGrid::TLook::Weekly:
        return {QColor(0xD6, 0xD6, 0xD6), QColor(0x20, 0x20, 0x20), true};
    case TYearGrid::TLook::Forced:
        return {QColor(0xFF, 0xF1, 0xC2), QColor(0x00, 0x00, 0x00), false};
    case TYearGrid::TLook::Working:
        break;
    }
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00), false};
}

const QColor kMarkColour(0x1A, 0x1A, 0x1A);
const QColor kCellBorder(0xB4, 0xB4, 0xB4);
const QColor kPeriodColour(0x3C, 0x4A, 0x5A);
// The fourth value is the alpha, 90 of 255, so the day's fill, number and mark stay visible
// beneath the selection.
const QColor kSelectionFill(0x00, 0x5A, 0xC8, 0x5A);
const QColor kSelectionBorder(0x00, 0x46, 0xA0);
const QColor kSundayText(0x9A, 0x2A, 0x00);
const QColor kSaturdayText(0x0B, 0x3F, 0x73);

// The mark of a look inside box (a square), or nothing for 平日 and 週休日.
void PaintMark(QPainter& painter, const QRectF& box, TYearGrid::TLook look)
{
    const double pen = box.width() * 0.16;
    painter.save();
    switch (look) {
    case TYearGrid::TLook::National:
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMarkColour);
        painter.drawEllipse(box);
        break;
    case TYearGrid::TLook::BuiltIn:
        painter.setPen(QPen(kMarkColour, pen));
        painter.setBrush(Qt::NoBrush);
        // Half the pen's width is taken off each side because a stroke is centred on its path; the
        // ring's outer edge then meets box, as the disc's does.
        painter.drawEllipse(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
        break;
    case TYearGrid::TLook::Workplace:
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMarkColour);
        painter.drawRect(box.adjusted(box.width() * 0.08, box.width() * 0.08, -box.width() * 0.08,
                                      -box.width() * 0.08));
        break;
    case TYearGrid::TLook::Forced: {
        QPainterPath triangle;
        triangle.moveTo(box.center().x(), box.top());
        triangle.lineTo(box.right(), box.bottom());
        triangle.lineTo(box.left(), box.bottom());
        triangle.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMarkColour);
        painter.drawPath(triangle);
        break;
    }
    case TYearGrid::TLook::Working:
    case TYearGrid::TLook::Weekly:
        break;
    }
    painter.restore();
}

// The legend's entries in its order; the last two only where the window shows them.
enum class TLegendEntry { Look, Today, Period };
// Look chooses the caption and the mark of a Look entry; for Today and Period it gives only the
// fill under the sample.
struct TLegendItem {
    TLegendEntry Entry;
    TYearGrid::TLook Look;
};
const TLegendItem kLegendItems[] = {
    {TLegendEntry::Look, TYearGrid::TLook::National}, {TLegendEntry::Look, TYearGrid::TLook::BuiltIn},
    {TLegendEntry::Look, TYearGrid::TLook::Workplace}, {TLegendEntry::Look, TYearGrid::TLook::Weekly},
    {TLegendEntry::Look, TYearGrid::TLook::Forced},    {TLegendEntry::Look, TYearGrid::TLook::Working},
    {TLegendEntry::Today, TYearGrid::TLook::Working},  {TLegendEntry::Period, TYearGrid::TLook::Working},
};

QString LegendCaption(const TLegendItem& item)
{
    switch (item.Entry) {
    case TLegendEntry::Today:
        return QStringLiteral("今日");
    case TLegendEntry::Period:
        return QStringLiteral("期間");
    case TLegendEntry::Look:
        break;
    }
    return TYearGrid::LookCaption(item.Look);
}

} // namespace

TYearGrid::TLook TYearGrid::LookOf(TRestDayKind kind)
{
    switch (kind) {
    case TRestDayKind::National:
        return TLook::National;
    case TRestDayKind::Substitute:
    case TRestDayKind::InBetween:
        return TLook::BuiltIn;
    case TRestDayKind::Rest:
        return TLook::Workplace;
    case TRestDayKind::Weekly:
        return TLook::Weekly;
    // Two meanings of Working meet here: as a kind it is a day forced to be worked and gets a look
    // of its own, while TLook::Working is the default for days that have no entry.
    case TRestDayKind::Working:
        return TLook::Forced;
    }
    return TLook::Workplace;
}

QString TYearGrid::LookCaption(TLook look)
{
    switch (look) {
    case TLook::National:
        return QStringLiteral("祝日");
    case TLook::BuiltIn:
        return QStringLiteral("振替休日・国民の休日");
    case TLook::Workplace:
        return QStringLiteral("会社の休日");
    case TLook::Weekly:
        return QStringLiteral("週休日");
    case TLook::Forced:
        return QStringLiteral("出勤日");
    case TLook::Working:
        break;
    }
    return QStringLiteral("平日");
}

// Days start as ordinary ones and the content's entries then overwrite them, so where a date is
// listed twice the later entry decides the look.
TYearGrid::TYearGrid(TYearGridContent content)
    : m_content(std::move(content))
{
    for (std::size_t i = 0; i < m_content.Months.size(); ++i) {
        const TYearMonth& month = m_content.Months[i];
        TMonthDays& days = m_days[i];
        const QDate first(month.Year, month.Month, 1);
        // A month without a valid first day keeps Length 0, which MonthIndexOf and PaintMonth take
        // as a month to skip.
        if (!first.isValid())
            continue;
        days.First = SerialFromQDate(first);
        days.Length = first.daysInMonth();
        // The remainder turns Qt's 7 for Sunday into column 0 and leaves the others as they are: 1
        // May 2027 is a Saturday, so Lead is 6.
        days.Lead = first.dayOfWeek() % 7; // Qt: 1 = Monday .. 7 = Sunday
        days.Looks.fill(TLook::Working);
        for (const TNamedRestDay& day : month.Days) {
            const int offset = day.Date - days.First; // [0, Length) for a day of the month
            if (offset >= 0 && offset < days.Length)
                days.Looks[static_cast<std::size_t>(offset)] = LookOf(day.Kind);
        }
    }
}

void TYearGrid::SetFont(const QFont& font)
{
    m_font = font;
}

// Sizes follow the current layout: at a day's height of 30 a title is 0.62 × 30 = 18.6, rounded to
// 19. The lower bound of 1 is there because QFont accepts only pixel sizes above zero.
QFont TYearGrid::FontOf(double sizeInCells, bool bold) const
{
    QFont font = m_font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(sizeInCells * m_cell))));
    font.setBold(bold);
    return font;
}

// A dry run of PaintLegend's wrapping; the entries skipped, the gaps and the widths have to stay
// the same in both, or the legend outgrows the lines reserved for it.
int TYearGrid::LegendLines(double cell, double width) const
{
    if (!m_legendShown)
        return 0;
    // FontOf can't be used here: it scales by m_cell, which Layout has set to 0 while it tries
    // sizes.
    QFont font = m_font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kSmallText * cell))));
    const QFontMetricsF metrics(font);
    int lines = 1;
    double x = 0;
    for (const TLegendItem& item : kLegendItems) {
        if ((item.Entry == TLegendEntry::Today && !m_marks.Today) ||
            (item.Entry == TLegendEntry::Period && !m_marks.Period))
            continue;
        const double itemWidth = (kLegendSample + 0.25) * cell + metrics.horizontalAdvance(LegendCaption(item));
        // The test for x > 0 keeps an item wider than the whole line from leaving an empty line
        // before it.
        if (x > 0 && x + itemWidth > width) {
            ++lines;
            x = 0;
        }
        // The gap counts only once another item follows, so a line may end flush with the right
        // edge.
        x += itemWidth + 0.8 * cell;
    }
    return lines;
}

void TYearGrid::Layout(const QRectF& rect)
{
    // Cleared first, so that the return below for want of room leaves no size or legend of the
    // last layout behind.
    m_cell = 0;
    m_legend = QRectF();
    double best = 0;
    int bestColumns = 4;
    int bestLines = 1;
    for (const int columns : kColumnChoices) {
        const int rows = 12 / columns;
        const double widthUnits = columns * kMonthWidth + (columns - 1) * kGapX;
        const double monthsUnits = rows * kMonthHeight + (rows - 1) * kGapY;
        // The legend's lines depend on the size, which depends on the lines:
        // the fewest lines that hold it at the size they leave.
        for (int lines = m_legendShown ? 1 : 0; lines <= (m_legendShown ? 4 : 0); ++lines) {
            const double legendUnits = lines == 0 ? 0 : kLegendGap + lines * kLegendLine;
            const double cell = std::min(rect.width() / widthUnits, rect.height() / (monthsUnits + legendUnits));
            if (cell <= 0)
                break;
            // More lines make the days smaller or leave them as they are, so the first count that
            // fits is the best for these columns. Four lines are taken without a further test.
            if (LegendLines(cell, widthUnits * cell) > lines && lines < 4)
                continue;
            if (cell > best) {
                best = cell;
                bestColumns = columns;
                bestLines = lines;
            }
            break;
        }
    }
    if (best < kSmallestCell)
        return;
    m_cell = best;
    m_cellWidth = kCellWidth * best;
    m_columns = bestColumns;
    m_legendLines = bestLines;
    const int rows = 12 / m_columns;
    const double width = (m_columns * kMonthWidth + (m_columns - 1) * kGapX) * best;
    const double monthsHeight = (rows * kMonthHeight + (rows - 1) * kGapY) * best;
    const double legendHeight = m_legendLines == 0 ? 0 : (kLegendGap + m_legendLines * kLegendLine) * best;
    // Centred across, and down the rectangle.
    m_origin = QPointF(rect.left() + (rect.width() - width) / 2,
                       rect.top() + (rect.height() - monthsHeight - legendHeight) / 2);
    if (m_legendLines > 0)
        m_legend = QRectF(m_origin.x(), m_origin.y() + monthsHeight + kLegendGap * best, width,
                          m_legendLines * kLegendLine * best);
}

QRectF TYearGrid::MonthRect(int index) const
{
    if (m_cell <= 0 || index < 0 || index >= 12)
        return {};
    const int column = index % m_columns;
    const int row = index / m_columns;
    return QRectF(m_origin.x() + column * (kMonthWidth + kGapX) * m_cell,
                  m_origin.y() + row * (kMonthHeight + kGapY) * m_cell, kMonthWidth * m_cell, kMonthHeight * m_cell);
}

// Searches by serial and not by month number, because the span may cross into another year, as a
// 年度 does.
int TYearGrid::MonthIndexOf(TDate date) const
{
    for (int i = 0; i < 12; ++i) {
        const TMonthDays& days = m_days[static_cast<std::size_t>(i)];
        if (days.Length > 0 && date >= days.First && date - days.First < days.Length)
            return i;
    }
    return -1;
}

QRectF TYearGrid::DayRect(TDate date) const
{
    const int index = MonthIndexOf(date);
    if (index < 0 || m_cell <= 0)
        return {};
    const TMonthDays& days = m_days[static_cast<std::size_t>(index)];
    // 3 May 2027 has Lead 6 and offset 2, so slot 8: column 1, the Monday, of the second week. The
    // most a month needs is 6 + 30 = 36, still in the sixth row.
    const int slot = days.Lead + (date - days.First); // [0, 41]
    const QRectF month = MonthRect(index);
    return QRectF(month.left() + (slot % 7) * m_cellWidth, month.top() + (kTitle + kHeader + slot / 7) * m_cell,
                  m_cellWidth, m_cell);
}

// The inverse of DayRect: the column and the row give a slot, and taking Lead off gives the offset
// from the 1st.
std::optional<TDate> TYearGrid::DayAt(QPointF point) const
{
    for (int i = 0; i < 12 && m_cell > 0; ++i) {
        const QRectF month = MonthRect(i);
        const QRectF weeks(month.left(), month.top() + (kTitle + kHeader) * m_cell, month.width(), 6 * m_cell);
        if (!weeks.contains(point))
            continue;
        // QRectF::contains counts the edges as inside, so a point on the right edge gives 7 and
        // one on the bottom edge 6; the clamp brings them back to the last column and row.
        const int column = std::clamp(static_cast<int>((point.x() - weeks.left()) / m_cellWidth), 0, 6);
        const int row = std::clamp(static_cast<int>((point.y() - weeks.top()) / m_cell), 0, 5);
        const TMonthDays& days = m_days[static_cast<std::size_t>(i)];
        const int offset = row * 7 + column - days.Lead;
        // A slot before the 1st or after the last day is blank, and no other month lies there to
        // look at.
        if (offset < 0 || offset >= days.Length)
            return std::nullopt;
        return days.First + offset;
    }
    return std::nullopt;
}

TYearGrid::TLook TYearGrid::LookOfDay(TDate date) const
{
    const int index = MonthIndexOf(date);
    if (index < 0)
        return TLook::Working;
    const TMonthDays& days = m_days[static_cast<std::size_t>(index)];
    return days.Looks[static_cast<std::size_t>(date - days.First)];
}

void TYearGrid::Paint(QPainter& painter) const
{
    if (m_cell <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < 12; ++i)
        PaintMonth(painter, i);
    // Goes by the lines of the last layout, not by m_legendShown, so the legend is drawn only
    // where room was kept.
    if (m_legendLines > 0)
        PaintLegend(painter);
    painter.restore();
}

void TYearGrid::PaintMonth(QPainter& painter, int index) const
{
    const TYearMonth& month = m_content.Months[static_cast<std::size_t>(index)];
    const TMonthDays& days = m_days[static_cast<std::size_t>(index)];
    if (days.Length == 0)
        return;
    const QRectF box = MonthRect(index);
    // A month of another year than the first's (January of a 年度) names its year.
    const bool otherYear = month.Year != m_content.Months[0].Year;
    painter.setPen(Qt::black);
    painter.setFont(FontOf(kTitleText, true));
    painter.drawText(QRectF(box.left() + kInset * m_cell, box.top(), box.width(), kTitle * m_cell),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     otherYear ? QStringLiteral("%1年%2月").arg(month.Year).arg(month.Month)
                               : QStringLiteral("%1月").arg(month.Month));

    static const char16_t* const kWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    painter.setFont(FontOf(kSmallText, false));
    // Column 0 is Sunday, in step with Lead; the two must change together to start the week on
    // another day.
    for (int c = 0; c < 7; ++c) {
        painter.setPen(c == 0 ? kSundayText : c == 6 ? kSaturdayText : QColor(0x40, 0x40, 0x40));
        painter.drawText(QRectF(box.left() + c * m_cellWidth, box.top() + kTitle * m_cell, m_cellWidth,
                                kHeader * m_cell),
                         Qt::AlignCenter, QString::fromUtf16(kWeekdays[c]));
    }

    for (int d = 1; d <= days.Length; ++d) {
        const TDate date = days.First + (d - 1);
        PaintDay(painter, DayRect(date), date, d, days.Looks[static_cast<std::size_t>(d - 1)]);
    }

    // The counts are the content's own figures; they aren't added up from Looks.
    painter.setPen(Qt::black);
    painter.setFont(FontOf(kSmallText, false));
    painter.drawText(QRectF(box.left() + kInset * m_cell, box.bottom() - kFooter * m_cell, box.width(),
                            kFooter * m_cell),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("平日 %1日・休日 %2日").arg(month.WorkingDays).arg(month.RestDays));
}

// Layers go from the bottom up: fill, period bar, mark, number, selection, today's frame, focus.
// Today's frame follows the outer edge of the cell and the focus lies inside the face, so one day
// can show them all.
void TYearGrid::PaintDay(QPainter& painter, const QRectF& cell, TDate date, int dayOfMonth, TLook look) const
{
    const TLookStyle style = StyleOf(look);
    const double inset = kInset * m_cell;
    const QRectF face = cell.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(kCellBorder, std::max(0.5, 0.03 * m_cell)));
    painter.setBrush(style.Fill);
    painter.drawRect(face);

    if (m_marks.Period && m_marks.Period->Contains(date)) {
        // The whole width, so that the days of a week join into one bar.
        painter.fillRect(QRectF(cell.left(), face.bottom() - kPeriodBar * m_cell, cell.width(), kPeriodBar * m_cell),
                         kPeriodColour);
    }

    const double mark = kMarkSize * m_cell;
    PaintMark(painter, QRectF(face.right() - mark - inset, face.top() + inset, mark, mark), look);

    painter.setPen(style.Text);
    painter.setFont(FontOf(kNumberText, style.Bold));
    // Half the bar's height comes off the bottom, which lifts the centred number by a quarter of
    // the bar, 0.04 of a day's height.
    painter.drawText(face.adjusted(0, 0, 0, -kPeriodBar * m_cell * 0.5), Qt::AlignCenter,
                     QString::number(dayOfMonth));

    if (m_marks.Selection && m_marks.Selection->Contains(date)) {
        painter.setPen(QPen(kSelectionBorder, 0.06 * m_cell));
        painter.setBrush(kSelectionFill);
        painter.drawRect(face);
    }
    if (m_marks.Today && *m_marks.Today == date) {
        const double pen = 0.1 * m_cell;
        painter.setPen(QPen(Qt::black, pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    }
    if (m_marks.Focus && *m_marks.Focus == date) {
        QPen pen(Qt::black, 0.05 * m_cell, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(face.adjusted(2 * inset, 2 * inset, -2 * inset, -2 * inset));
    }
}

void TYearGrid::PaintLegend(QPainter& painter) const
{
    const QFont font = FontOf(kSmallText, false);
    const QFontMetricsF metrics(font);
    const double sample = kLegendSample * m_cell;
    double x = m_legend.left();
    double y = m_legend.top();
    for (const TLegendItem& item : kLegendItems) {
        if ((item.Entry == TLegendEntry::Today && !m_marks.Today) ||
            (item.Entry == TLegendEntry::Period && !m_marks.Period))
            continue;
        const QString caption = LegendCaption(item);
        const double itemWidth = sample + 0.25 * m_cell + metrics.horizontalAdvance(caption);
        // The 0.5 allows for rounding between the width tried in Layout and this rectangle, so
        // that an item counted as just fitting doesn't wrap here.
        if (x > m_legend.left() && x + itemWidth > m_legend.right() + 0.5) {
            x = m_legend.left();
            y += kLegendLine * m_cell;
        }
        const QRectF box(x, y + (kLegendLine * m_cell - sample) / 2, sample, sample);
        painter.setPen(QPen(kCellBorder, std::max(0.5, 0.03 * m_cell)));
        painter.setBrush(StyleOf(item.Look).Fill);
        painter.drawRect(box);
        const double mark = kMarkSize * m_cell;
        switch (item.Entry) {
        case TLegendEntry::Look:
            PaintMark(painter, QRectF(box.center().x() - mark / 2, box.center().y() - mark / 2, mark, mark),
                      item.Look);
            break;
        case TLegendEntry::Today: {
            const double pen = 0.1 * m_cell;
            painter.setPen(QPen(Qt::black, pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
            break;
        }
        case TLegendEntry::Period:
            painter.fillRect(QRectF(box.left(), box.bottom() - kPeriodBar * m_cell, box.width(), kPeriodBar * m_cell),
                             kPeriodColour);
            break;
        }
        painter.setPen(Qt::black);
        painter.setFont(font);
        // itemWidth also holds the sample and the gap, so the rectangle is wider than the caption
        // needs and doesn't cut it off.
        painter.drawText(QRectF(box.right() + 0.25 * m_cell, y, itemWidth, kLegendLine * m_cell),
                         Qt::AlignLeft | Qt::AlignVCenter, caption);
        x += itemWidth + 0.8 * m_cell;
    }
}
