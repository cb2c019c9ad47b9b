#include "YearPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace {

// Page units: tenths of a millimetre.
constexpr double kMargin = 100.0;     // 10 mm on every side, inside any printer's unprintable border
constexpr double kTitleHeight = 90.0; // the title line
constexpr double kGap = 40.0;         // between months, and around the blocks
constexpr double kLineHeight = 52.0;  // a line of the legend and of the figures
constexpr int kTitlePixels = 66;      // 6.6 mm: about 19 pt
constexpr int kWorkplacePixels = 48;
constexpr int kMonthTitlePixels = 44;
constexpr int kSmallPixels = 34;      // about 10 pt: footers, legend, figures

QFont PageFont(int pixels, bool bold = false)
{
    // Noto Sans CJK JP (fonts-noto-cjk) draws the Japanese; a PDF embeds it.
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    // Hinting would snap the glyphs to the device grid before the scale to
    // paper: the page must look alike on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The kinds the legend names, in its order.
const struct {
    const char16_t* Caption;
} kLegend[] = {
    {u"祝日"},
    {u"振替休日・国民の休日"},
    {u"会社の休日"},
    {u"週休日"},
    {u"出勤日"},
    {u"平日"},
};

} // namespace

TYearPage::TYearPage(const TYearPageContent& content, const TPageSetup& setup)
    : m_content(content)
    , m_setup(setup)
    , m_size(PaperMillimetres(setup) * 10.0)
    , m_columns(setup.Portrait ? 3 : 4)
{
    const double width = m_size.width() - 2 * kMargin;
    const double figuresHeight = kLineHeight * 2;
    m_figuresArea = QRectF(kMargin, m_size.height() - kMargin - figuresHeight, width, figuresHeight);
    m_legendLine = QRectF(kMargin, m_figuresArea.top() - kLineHeight - kGap / 2, width, kLineHeight);
    const double monthsTop = kMargin + kTitleHeight + kGap / 2;
    m_monthsArea = QRectF(kMargin, monthsTop, width, m_legendLine.top() - kGap / 2 - monthsTop);
}

QList<QFont> TYearPage::Fonts()
{
    return {PageFont(kSmallPixels), PageFont(kSmallPixels, true)};
}

QSizeF TYearPage::PaperMillimetres(const TPageSetup& setup)
{
    const QSizeF portrait = setup.Paper == TPaperSize::A3 ? QSizeF(297, 420) : QSizeF(210, 297);
    return setup.Portrait ? portrait : portrait.transposed();
}

QRectF TYearPage::MonthRect(int index) const
{
    const int rows = 12 / m_columns;
    const double width = (m_monthsArea.width() - kGap * (m_columns - 1)) / m_columns;
    const double height = (m_monthsArea.height() - kGap * (rows - 1)) / rows;
    const int column = index % m_columns;
    const int row = index / m_columns;
    return QRectF(m_monthsArea.left() + column * (width + kGap), m_monthsArea.top() + row * (height + kGap), width,
                  height);
}

void TYearPage::Paint(QPainter& painter, const QRectF& target) const
{
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), m_size), Qt::white);
    PaintHeading(painter);
    for (int i = 0; i < 12; ++i)
        PaintMonth(painter, i);
    PaintLegend(painter, m_legendLine);
    PaintFigures(painter, m_figuresArea);
    painter.restore();
}

void TYearPage::PaintHeading(QPainter& painter) const
{
    const QRectF line(kMargin, kMargin, m_size.width() - 2 * kMargin, kTitleHeight);
    painter.setPen(Qt::black);
    painter.setFont(PageFont(kTitlePixels, true));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_content.Title);
    if (!m_content.Workplace.isEmpty()) {
        // The name takes what the title leaves on the line, elided beyond.
        const double titleWidth = QFontMetricsF(painter.font()).horizontalAdvance(m_content.Title);
        painter.setFont(PageFont(kWorkplacePixels));
        const double room = line.width() - titleWidth - 2 * kGap;
        const QString name =
            QFontMetricsF(painter.font()).elidedText(m_content.Workplace, Qt::ElideRight, std::max(room, 0.0));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, name);
    }
    painter.setPen(QPen(Qt::black, 4));
    painter.drawLine(QPointF(line.left(), line.bottom()), QPointF(line.right(), line.bottom()));
}

void TYearPage::PaintMonth(QPainter& painter, int index) const
{
    const TYearPageMonth& month = m_content.Months[static_cast<std::size_t>(index)];
    const QRectF cell = MonthRect(index);
    const QRectF titleLine(cell.left(), cell.top(), cell.width(), kMonthTitlePixels * 1.5);
    const QRectF footer(cell.left(), cell.bottom() - kLineHeight, cell.width(), kLineHeight);
    painter.setPen(Qt::black);
    painter.setFont(PageFont(kMonthTitlePixels, true));
    // A month of another year than the page's first (January of a 年度) names its year.
    const bool otherYear = month.Year != m_content.Months[0].Year;
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
                     otherYear ? QStringLiteral("%1年%2月").arg(month.Year).arg(month.Month)
                               : QStringLiteral("%1月").arg(month.Month));
    // The month's days: the year calendar's month grid goes here.
    const QRectF grid(cell.left(), titleLine.bottom(), cell.width(), footer.top() - titleLine.bottom());
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(grid);
    painter.setPen(Qt::black);
    painter.setFont(PageFont(kSmallPixels));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("平日 %1日・休日 %2日").arg(month.WorkingDays).arg(month.RestDays));
}

void TYearPage::PaintLegend(QPainter& painter, const QRectF& line) const
{
    painter.setFont(PageFont(kSmallPixels));
    const QFontMetricsF metrics(painter.font());
    const double box = kSmallPixels;
    double x = line.left();
    for (const auto& entry : kLegend) {
        const QString caption = QString::fromUtf16(entry.Caption);
        const QRectF mark(x, line.center().y() - box / 2, box, box);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(mark);
        x = mark.right() + box / 3;
        painter.drawText(QRectF(x, line.top(), line.right() - x, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         caption);
        x += metrics.horizontalAdvance(caption) + box;
    }
}

void TYearPage::PaintFigures(QPainter& painter, const QRectF& area) const
{
    painter.setPen(Qt::black);
    painter.setFont(PageFont(kSmallPixels));
    // The figures in two lines: the days, then the run and the hours.
    const QStringList& figures = m_content.Figures;
    const QString first = figures.mid(0, 2).join(QStringLiteral("　　"));
    const QString second = figures.mid(2).join(QStringLiteral("　　"));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     first);
    painter.drawText(QRectF(area.left(), area.top() + kLineHeight, area.width(), kLineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, second);
}
