// The icon compiled in as pixels is the icon of the PNG files, pixel for pixel.

#include "ProgramIcon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

// Loads each size from the resources folder and counts the pixels that differ from the compiled
// icon. Both sides are first converted to the same premultiplied 32-bit format.
TEST(ProgramIcon, HoldsThePicturesOfThePngFilesPixelForPixel)
{
    const QIcon icon = ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // The loop below walks only the sizes the icon reports, so a missing size has to fail here.
    ASSERT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        const QImage png = QImage(QStringLiteral(RESOURCES_DIR "/icons/quorvane-%1.png").arg(size.width()))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A PNG that cannot be loaded gives a null image of size 0x0 and stops here, before any
        // pixel is read.
        ASSERT_EQ(png.size(), size);
        const QImage compiled = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(compiled.size(), size);
        int differing = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                differing += compiled.pixel(x, y) != png.pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
    }
}
