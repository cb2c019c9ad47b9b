#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Fits a stored outer window rectangle (any int values, as read from the
// settings file) to the screens' available areas:
// - the target screen is the one the stored rectangle overlaps most, else the
//   first (primary) screen;
// - width and height are clamped to [minimum, target screen's size] (the
//   minimum wins on a screen smaller than it);
// - the rectangle is then shifted as little as possible to lie inside the
//   target screen, so a window stored off-screen comes back into view.
// With no screen at all the stored size is only raised to the minimum and the
// position kept.
QRect FitToScreens(qint64 left, qint64 top, qint64 width, qint64 height, const QList<QRect>& screens,
                   const QSize& minimum);
