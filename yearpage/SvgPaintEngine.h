#pragma once

#include <QByteArray>
#include <QPaintEngine>
#include <QSizeF>
#include <QString>
#include <QTransform>

// A paint engine that writes what is painted as an SVG 1.1 document: paths,
// polygons and rectangles as <path>, text as <text> in its font (so the
// text stays text, searchable and selectable, as in a PDF), pixmaps as
// embedded PNG images. Solid pens and brushes, opacity and the transform are
// kept; gradients are drawn in their first colour and clipping is not kept
// (the year page uses neither).
class TSvgPaintEngine : public QPaintEngine {
public:
    // size: the device in pixels; millimetres: the paper it stands for.
    TSvgPaintEngine(const QSizeF& size, const QSizeF& millimetres);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& changed) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawTextItem(const QPointF& position, const QTextItem& textItem) override;
    Type type() const override { return QPaintEngine::User; }

    // The document written by the last begin() .. end().
    const QByteArray& Document() const { return m_document; }

private:
    QString TransformAttribute() const;
    QString PenAndBrushAttributes(bool fill, Qt::FillRule rule) const;
    void WritePath(const QString& data, bool fill, Qt::FillRule rule);
    void FlushText();

    QSizeF m_size;
    QSizeF m_millimetres;
    QByteArray m_document;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    double m_opacity = 1.0;
    // The text being gathered from runs that continue each other.
    struct {
        bool IsOpen = false;
        QPointF Start; // the baseline's start
        double Width = 0;
        QString Text;
        QString Attributes;
    } m_text;
};
