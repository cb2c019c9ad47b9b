#pragma once

#include "SvgPaintEngine.h"

#include <QPaintDevice>

#include <memory>

// A paint device whose drawing becomes an SVG document (TSvgPaintEngine):
// a page of the given millimetres, one pixel a tenth of a millimetre
// (254 dpi), the unit the year page is laid out in.
class TSvgPaintDevice : public QPaintDevice {
public:
    explicit TSvgPaintDevice(const QSizeF& millimetres);
    ~TSvgPaintDevice() override;

    QPaintEngine* paintEngine() const override { return m_engine.get(); }
    // The document, complete once the painter on this device has ended.
    const QByteArray& Document() const { return m_engine->Document(); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_millimetres;
    QSize m_pixels;
    std::unique_ptr<TSvgPaintEngine> m_engine;
};
