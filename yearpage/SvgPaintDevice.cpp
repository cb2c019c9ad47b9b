/*
 * Answers a painter's questions about the page's size and resolution in tenths of a millimetre,
 * and passes the drawing to the engine it owns. An A4 page of 210 by 297 mm reports 2100 by 2970
 * pixels at 254 dpi.
 */
#include "SvgPaintDevice.h"

#include <cmath>

namespace {
constexpr int kDotsPerInch = 254; // ten pixels a millimetre
}

// The engine is built from m_pixels, so the class must keep declaring m_pixels before m_engine.
// Rounding comes first, so the engine's size and metric() agree.
TSvgPaintDevice::TSvgPaintDevice(const QSizeF& millimetres)
    : m_millimetres(millimetres)
    , m_pixels(static_cast<int>(std::lround(millimetres.width() * 10)),
               static_cast<int>(std::lround(millimetres.height() * 10)))
    , m_engine(std::make_unique<TSvgPaintEngine>(QSizeF(m_pixels), millimetres))
{
}

TSvgPaintDevice::~TSvgPaintDevice() = default;

int TSvgPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_pixels.width();
    case PdmHeight:
        return m_pixels.height();
    case PdmWidthMM:
        return static_cast<int>(std::lround(m_millimetres.width()));
    case PdmHeightMM:
        return static_cast<int>(std::lround(m_millimetres.height()));
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDotsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}
