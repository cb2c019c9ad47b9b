// Draws the program icon, a calendar page, as PNG files of several sizes.
// Build and run by hand when the icon changes:
//   g++ -std=c++20 -fPIC tools/make_icon.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_icon
//   QT_QPA_PLATFORM=offscreen /tmp/make_icon resources/icons
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

static QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 64.0;
    p.scale(s, s);
    // The page.
    QPainterPath page;
    page.addRoundedRect(QRectF(6, 9, 52, 50), 6, 6);
    p.fillPath(page, QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QPen(QColor(0x5A, 0x5A, 0x5A), 2.5));
    p.drawPath(page);
    // The red header band, inside the page's rounded corners.
    p.save();
    p.setClipPath(page);
    p.fillRect(QRectF(6, 9, 52, 16), QColor(0xD9, 0x3B, 0x30));
    p.restore();
    p.setPen(QPen(QColor(0x5A, 0x5A, 0x5A), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(page);
    // Two rings.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.drawRoundedRect(QRectF(17, 4, 6, 12), 3, 3);
    p.drawRoundedRect(QRectF(41, 4, 6, 12), 3, 3);
    // A grid of days: working days grey, rest days red.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col) {
            const bool rest = col == 0 || col == 4;
            p.setBrush(rest ? QColor(0xD9, 0x3B, 0x30) : QColor(0x8A, 0x8A, 0x8A));
            p.drawRect(QRectF(12 + col * 8.5, 30 + row * 8.5, 6, 6));
        }
    }
    return image;
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    for (int size : {16, 32, 48, 64, 128, 256})
        DrawIcon(size).save(QDir(folder).filePath(QStringLiteral("quorvane-%1.png").arg(size)));
    return 0;
}
