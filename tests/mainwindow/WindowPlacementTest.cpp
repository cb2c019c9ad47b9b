/*
 * Checks as a table that FitToScreens limits a stored window's size first and then shifts it onto
 * a screen, comparing exact rectangles.
 */
#include "WindowPlacement.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <climits>

TEST(WindowPlacement, StoredGeometryIsBroughtOntoTheScreens)
{
    const QRect wide(0, 0, 1280, 800);
    // Starts where the first screen ends: a window at 1200, 600 wide, has 80 pixels there and 520
    // here, so it moves to 1280.
    const QRect right(1280, 0, 1920, 1080);
    // Outranks the screen size: on 320x240 the result is still 340x340, at the screen's corner.
    const QSize minimum(340, 340);
    const struct {
        const char* Name;
        qint64 Left, Top, Width, Height;
        // Order matters: a window touching no screen goes to the first, so left 3500 becomes 1280
        // - 600 = 680. With an empty list the position stays and the width stops at 32767.
        QList<QRect> Screens;
        QRect Expected;
    } kCases[] = {
        {"fits: kept as stored", 100, 50, 500, 450, {wide}, QRect(100, 50, 500, 450)},
        {"Width=2147483647", 0, 0, INT_MAX, 450, {wide}, QRect(0, 0, 1280, 450)},
        {"32767 both ways", 10, 10, 32767, 32767, {wide}, QRect(0, 0, 1280, 800)},
        {"negative size: the minimum", 10, 10, -5, -2147483647, {wide}, QRect(10, 10, 340, 340)},
        {"far right and below", 5000, 3000, 500, 450, {wide}, QRect(780, 350, 500, 450)},
        {"above and left of the screen", -200, -100, 500, 450, {wide}, QRect(0, 0, 500, 450)},
        {"partly off the right edge", 1000, 100, 500, 450, {wide}, QRect(780, 100, 500, 450)},
        {"on the second screen", 1500, 100, 600, 500, {wide, right}, QRect(1500, 100, 600, 500)},
        {"mostly on the second screen", 1200, 100, 600, 500, {wide, right}, QRect(1280, 100, 600, 500)},
        {"a screen that is gone: back to the first", 3500, 100, 600, 500, {wide, right}, QRect(680, 100, 600, 500)},
        {"screen smaller than the minimum", 50, 50, 100, 100, {QRect(0, 0, 320, 240)}, QRect(0, 0, 340, 340)},
        {"no screen: only the minimum and a sane size", 5, 6, INT_MAX, 7, {}, QRect(5, 6, 32767, 340)},
    };
    for (const auto& c : kCases) {
        // Names the failing row, since all rows share one assertion.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FitToScreens(c.Left, c.Top, c.Width, c.Height, c.Screens, minimum), c.Expected);
    }
}
