/*
 * Turns painter calls into SVG elements appended to one byte array between begin() and end().
 * updateState() keeps the painter's state as it changes, and the elements carry what they need of
 * it as their own attributes, so no groups are nested. Runs of text wait in m_text until one comes
 * that does not continue them; shapes, pixmaps and end() flush them first, which keeps the
 * elements in painting order, as later ones cover earlier ones in SVG.
 */
#include "SvgPaintEngine.h"

#include <QBuffer>
#include <QPainterPath>
#include <QPixmap>

namespace {

QString Number(double value)
{
    // QString::number() ignores the user's locale, so the decimal sign stays a point, as SVG
    // needs. Tiny values may take an exponent, such as 1e-05, which SVG reads as well.
    return QString::number(value, 'g', 8);
}

// Text for XML content and attribute values.
QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // The loop goes by UTF-16 units. Both halves of a surrogate pair are above 0x20, so a
    // character outside the basic plane passes whole.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        default:
            // Control characters are not allowed in XML 1.0.
            if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
                out += c;
        }
    }
    return out;
}

QString ColourAttribute(const char* name, const QColor& colour)
{
    QString text = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), colour.name(QColor::HexRgb));
    // The #rrggbb form has no room for alpha, so it goes into an attribute of its own: alpha 128
    // gives an opacity of about 0.502.
    if (colour.alpha() != 255)
        text += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(name), Number(colour.alphaF()));
    return text;
}

} // namespace

TSvgPaintEngine::TSvgPaintEngine(const QSizeF& size, const QSizeF& millimetres)
    : QPaintEngine(PaintEngineFeatures(QPaintEngine::AllFeatures) & ~QPaintEngine::PerspectiveTransform &
                   ~QPaintEngine::ConicalGradientFill & ~QPaintEngine::PorterDuff)
    , m_size(size)
    , m_millimetres(millimetres)
{
}

bool TSvgPaintEngine::begin(QPaintDevice*)
{
    m_document.clear();
    // The size is in millimetres but the viewBox in device pixels, so painted coordinates go in
    // unchanged and the viewer scales them: 2100 units across 210 mm make one unit a tenth of a
    // millimetre.
    m_document += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                                 "width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %3 %4\">\n")
                      .arg(Number(m_millimetres.width()), Number(m_millimetres.height()), Number(m_size.width()),
                           Number(m_size.height()))
                      .toUtf8();
    return true;
}

bool TSvgPaintEngine::end()
{
    // The last line of text may still be waiting in m_text; without this it would be lost.
    FlushText();
    m_document += "</svg>\n";
    return true;
}

void TSvgPaintEngine::updateState(const QPaintEngineState& changed)
{
    // Fields whose flag is not set keep their earlier value. Text already gathered is not touched
    // by a change, since its attributes were fixed when its first run came in.
    const DirtyFlags flags = changed.state();
    if (flags & DirtyPen)
        m_pen = changed.pen();
    if (flags & DirtyBrush)
        m_brush = changed.brush();
    if (flags & DirtyFont)
        m_font = changed.font();
    if (flags & DirtyTransform)
        m_transform = changed.transform();
    if (flags & DirtyOpacity)
        m_opacity = changed.opacity();
}

QString TSvgPaintEngine::TransformAttribute() const
{
    if (m_transform.isIdentity())
        return QString();
    // SVG takes the six numbers in the order Qt names them here: scaling by 2 and moving by 10 and
    // 20 gives matrix(2 0 0 2 10 20). The perspective part has no place in it, and the constructor
    // masks that feature off.
    const QTransform& t = m_transform;
    return QStringLiteral(" transform=\"matrix(%1 %2 %3 %4 %5 %6)\"")
        .arg(Number(t.m11()), Number(t.m12()), Number(t.m21()), Number(t.m22()), Number(t.dx()), Number(t.dy()));
}

QString TSvgPaintEngine::PenAndBrushAttributes(bool fill, Qt::FillRule rule) const
{
    QString text;
    // SVG fills a shape black when it has no fill attribute, so "none" has to be written out. Its
    // default rule is nonzero, so just the odd-even rule needs an attribute.
    if (fill && m_brush.style() != Qt::NoBrush) {
        text += ColourAttribute("fill", m_brush.color());
        if (rule == Qt::OddEvenFill)
            text += QStringLiteral(" fill-rule=\"evenodd\"");
    } else {
        text += QStringLiteral(" fill=\"none\"");
    }
    if (m_pen.style() == Qt::NoPen) {
        text += QStringLiteral(" stroke=\"none\"");
    } else {
        text += ColourAttribute("stroke", m_pen.color());
        // A cosmetic pen is one device pixel wide whatever the transform.
        if (m_pen.isCosmetic())
            text += QStringLiteral(" stroke-width=\"%1\" vector-effect=\"non-scaling-stroke\"")
                        .arg(Number(m_pen.widthF() > 0 ? m_pen.widthF() : 1.0));
        else
            text += QStringLiteral(" stroke-width=\"%1\"").arg(Number(m_pen.widthF()));
        switch (m_pen.capStyle()) {
        case Qt::FlatCap: text += QStringLiteral(" stroke-linecap=\"butt\""); break;
        case Qt::RoundCap: text += QStringLiteral(" stroke-linecap=\"round\""); break;
        default: text += QStringLiteral(" stroke-linecap=\"square\""); break;
        }
        switch (m_pen.joinStyle()) {
        case Qt::RoundJoin: text += QStringLiteral(" stroke-linejoin=\"round\""); break;
        case Qt::BevelJoin: text += QStringLiteral(" stroke-linejoin=\"bevel\""); break;
        default: text += QStringLiteral(" stroke-linejoin=\"miter\""); break;
        }
        if (m_pen.style() != Qt::SolidLine) {
            // Qt counts dash lengths in pen widths, SVG in user units: the pattern 4 2 with a pen
            // 3 wide becomes 12 6. A pen of width 0 counts as 1, as it does for stroke-width.
            QStringList dashes;
            const double width = m_pen.widthF() > 0 ? m_pen.widthF() : 1.0;
            for (const double d : m_pen.dashPattern())
                dashes.append(Number(d * width));
            if (!dashes.isEmpty())
                text += QStringLiteral(" stroke-dasharray=\"%1\"").arg(dashes.join(u' '));
        }
    }
    // This applies to the finished element, on top of any alpha in its colours, so the fill does
    // not show through the stroke lying over it.
    if (m_opacity < 1.0)
        text += QStringLiteral(" opacity=\"%1\"").arg(Number(m_opacity));
    return text;
}

void TSvgPaintEngine::WritePath(const QString& data, bool fill, Qt::FillRule rule)
{
    // Text gathered so far was painted before this shape, so it must enter the document first, or
    // it would end up on top of the shape.
    FlushText();
    m_document += QStringLiteral("<path d=\"%1\"%2%3/>\n")
                      .arg(data, PenAndBrushAttributes(fill, rule), TransformAttribute())
                      .toUtf8();
}

// Rectangles, lines and ellipses have no override here: QPaintEngine's own versions pass them on
// as paths or polygons.
void TSvgPaintEngine::drawPath(const QPainterPath& path)
{
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        // A cubic curve arrives as three elements: the first control point, then two data elements
        // with the second control point and the end. The data elements add just their numbers, so
        // the result reads C x1 y1 x2 y2 x y.
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: data += QStringLiteral("M%1 %2").arg(Number(e.x), Number(e.y)); break;
        case QPainterPath::LineToElement: data += QStringLiteral("L%1 %2").arg(Number(e.x), Number(e.y)); break;
        case QPainterPath::CurveToElement: data += QStringLiteral("C%1 %2").arg(Number(e.x), Number(e.y)); break;
        case QPainterPath::CurveToDataElement: data += QStringLiteral(" %1 %2").arg(Number(e.x), Number(e.y)); break;
        }
    }
    WritePath(data, true, path.fillRule());
}

void TSvgPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount <= 0)
        return;
    QString data;
    for (int i = 0; i < pointCount; ++i)
        data += QStringLiteral("%1%2 %3").arg(QChar(i == 0 ? u'M' : u'L'), Number(points[i].x()), Number(points[i].y()));
    // A polyline stays open and unfilled; the other modes are closed and filled. The points (0,0),
    // (10,0), (10,5) give M0 0L10 0L10 5Z.
    if (mode != PolylineMode)
        data += u'Z';
    WritePath(data, mode != PolylineMode, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
}

void TSvgPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A fractional source grows to whole pixels: from 0.5 to 9.5 becomes 0 to 10. The cut-out is
    // then stretched over target, and preserveAspectRatio "none" lets the two directions differ.
    pixmap.copy(source.toAlignedRect()).save(&buffer, "PNG");
    FlushText();
    m_document += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5 "
                                 "preserveAspectRatio=\"none\" href=\"data:image/png;base64,%6\"/>\n")
                      .arg(Number(target.x()), Number(target.y()), Number(target.width()), Number(target.height()),
                           TransformAttribute(), QString::fromLatin1(png.toBase64()))
                      .toUtf8();
}

void TSvgPaintEngine::drawTextItem(const QPointF& position, const QTextItem& textItem)
{
    const QFont font = textItem.font();
    // A font sized in points reports a pixel size of -1, so its size is worked out from the
    // device: 12 pt at 254 dpi is 12 * 254 / 72, about 42.3 pixels.
    const double pixels =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * paintDevice()->logicalDpiY() / 72.0;
    QString attributes = QStringLiteral(" font-family=\"%1\" font-size=\"%2\"").arg(Escaped(font.family()), Number(pixels));
    if (font.bold())
        attributes += QStringLiteral(" font-weight=\"bold\"");
    if (font.italic())
        attributes += QStringLiteral(" font-style=\"italic\"");
    // Qt draws text in the pen's colour, which for SVG glyphs is the fill; a stroke would outline
    // them.
    attributes += ColourAttribute("fill", m_pen.color());
    if (m_opacity < 1.0)
        attributes += QStringLiteral(" opacity=\"%1\"").arg(Number(m_opacity));
    attributes += TransformAttribute();
    // Qt hands a line over in runs of one script each ("2027年", "カレンダー"):
    // a run that goes on where the last one ended, in the same style, joins it,
    // so that the line stays one text to search.
    constexpr double kSlack = 0.01;
    // After a run at x 100 that is 80 wide, the next must start at 180 on the same baseline; the
    // slack absorbs rounding. The transform is among the attributes compared, so positions are
    // compared within one coordinate system.
    if (m_text.IsOpen && attributes == m_text.Attributes && qAbs(position.y() - m_text.Start.y()) < kSlack &&
        qAbs(position.x() - (m_text.Start.x() + m_text.Width)) < kSlack) {
        m_text.Text += textItem.text();
        m_text.Width += textItem.width();
        return;
    }
    FlushText();
    m_text.IsOpen = true;
    m_text.Start = position;
    m_text.Width = textItem.width();
    m_text.Text = textItem.text();
    m_text.Attributes = attributes;
}

void TSvgPaintEngine::FlushText()
{
    if (!m_text.IsOpen)
        return;
    m_text.IsOpen = false;
    // textLength holds the text to the width Qt laid it out in, so that a
    // viewer with other metrics draws it over the same stretch.
    const QString length = m_text.Width > 0
        ? QStringLiteral(" textLength=\"%1\" lengthAdjust=\"spacingAndGlyphs\"").arg(Number(m_text.Width))
        : QString();
    // One arg() call fills all the places in a single pass. With chained calls, a "%1" within the
    // text itself would be taken for a place to fill.
    m_document += QStringLiteral("<text xml:space=\"preserve\" x=\"%1\" y=\"%2\"%3%4>%5</text>\n")
                      .arg(Number(m_text.Start.x()), Number(m_text.Start.y()), length, m_text.Attributes,
                           Escaped(m_text.Text))
                      .toUtf8();
}
