#include "YearPage.h"

#include "YearGrid.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace {

// Page units: tenths of a millimetre.
constexpr double kMargin = 100.0;     // 10 mm on every side, inside any printer's unprintable border
constexpr double kTitleHeight = 90.0; // the title line
constexpr double kGap = 40.0;         // between months, and around the blocks
constexpr double kLineHeight = 52.0;  // a line of the figures
constexpr int kTitlePixels = 66;      // 6.6 mm: about 19 pt
constexpr int kWorkplacePixels = 48;
constexpr int kSmallPixels = 34;      // about 10 pt: the figures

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

} // namespace

TYearPage::TYearPage(const TYearPageContent& content, const TPageSetup& setup)
    : m_content(content)
    , m_setup(setup)
    , m_size(PaperMillimetres(setup) * 10.0)
{
    const double width = m_size.width() - 2 * kMargin;
    const double figuresHeight = kLineHeight * 2;
    m_figuresArea = QRectF(kMargin, m_size.height() - kMargin - figuresHeight, width, figuresHeight);
    const double monthsTop = kMargin + kTitleHeight + kGap / 2;
    m_monthsArea = QRectF(kMargin, monthsTop, width, m_figuresArea.top() - kGap / 2 - monthsTop);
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

void TYearPage::Paint(QPainter& painter, const QRectF& target) const
{
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), m_size), Qt::white);
    PaintHeading(painter);
    TYearGrid grid(TYearGridContent{m_content.Months});
    grid.SetFont(PageFont(kSmallPixels));
    grid.Layout(m_monthsArea);
    grid.Paint(painter);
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
