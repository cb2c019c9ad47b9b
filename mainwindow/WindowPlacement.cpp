#include "WindowPlacement.h"

#include <algorithm>

namespace {

// Overlap area of two rectangles in 64 bits (a stored size may be near INT_MAX).
qint64 OverlapArea(qint64 left, qint64 top, qint64 width, qint64 height, const QRect& screen)
{
    const qint64 x0 = std::max<qint64>(left, screen.left());
    const qint64 y0 = std::max<qint64>(top, screen.top());
    const qint64 x1 = std::min<qint64>(left + width, qint64(screen.left()) + screen.width());
    const qint64 y1 = std::min<qint64>(top + height, qint64(screen.top()) + screen.height());
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

// Moves [start, start + length) as little as possible into [lo, lo + room); length <= room.
qint64 ShiftInto(qint64 start, qint64 length, qint64 lo, qint64 room)
{
    return std::clamp(start, lo, lo + room - length);
}

} // namespace

QRect FitToScreens(qint64 left, qint64 top, qint64 width, qint64 height, const QList<QRect>& screens,
                   const QSize& minimum)
{
    width = std::max<qint64>(width, minimum.width());
    height = std::max<qint64>(height, minimum.height());
    if (screens.isEmpty()) {
        width = std::min<qint64>(width, 32767);
        height = std::min<qint64>(height, 32767);
        return QRect(int(std::clamp<qint64>(left, -32767, 32767)), int(std::clamp<qint64>(top, -32767, 32767)),
                     int(width), int(height));
    }
    QRect target = screens.first();
    qint64 best = 0;
    for (const QRect& screen : screens) {
        const qint64 area = OverlapArea(left, top, width, height, screen);
        if (area > best) {
            best = area;
            target = screen;
        }
    }
    width = std::max<qint64>(std::min<qint64>(width, target.width()), minimum.width());
    height = std::max<qint64>(std::min<qint64>(height, target.height()), minimum.height());
    // A window larger than the screen (only through the minimum) keeps its top-left corner on it.
    const qint64 x = ShiftInto(left, std::min<qint64>(width, target.width()), target.left(), target.width());
    const qint64 y = ShiftInto(top, std::min<qint64>(height, target.height()), target.top(), target.height());
    return QRect(int(x), int(y), int(width), int(height));
}
