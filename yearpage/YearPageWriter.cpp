/*
 * Draws the year page in memory as PDF, PNG or SVG, then writes the bytes to a file. The three
 * makers share TYearPage::Paint() and differ in the device and the rectangle it fills. Each keeps
 * its painter in an inner block, as the result may be read only after painting has ended.
 */
#include "YearPageWriter.h"

#include "AtomicFile.h"
#include "PdfTextMapping.h"
#include "SvgPaintDevice.h"
#include "YearPage.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

QByteArray PdfBytes(const TYearPageContent& content, const TPageSetup& setup)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is destroyed before the writer, and both before bytes is used, so the PDF is
        // complete when its text maps are mended.
        QPdfWriter writer(&buffer);
        writer.setTitle(content.Title);
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(setup.Paper == TPaperSize::A3 ? QPageSize::A3 : QPageSize::A4));
        writer.setPageOrientation(setup.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        // Without margins, width() and height() span the whole sheet; the page's layout brings its
        // own border.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        TYearPage(content, setup).Paint(painter, QRectF(0, 0, writer.width(), writer.height()));
    }
    MendPdfTextMapping(bytes, TYearPage::Fonts());
    return bytes;
}

QByteArray PngBytes(const TYearPageContent& content, const TPageSetup& setup)
{
    const QSizeF millimetres = TYearPage::PaperMillimetres(setup);
    // At 300 dpi, for example, A4 would come to 2480 by 3508 pixels.
    const QSize pixels(static_cast<int>(std::lround(millimetres.width() / 25.4 * kPngDotsPerInch)),
                       static_cast<int>(std::lround(millimetres.height() / 25.4 * kPngDotsPerInch)));
    // A new QImage has undefined pixels; Paint() lays the white paper over them first.
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(kPngDotsPerInch / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    {
        QPainter painter(&image);
        TYearPage(content, setup).Paint(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgBytes(const TYearPageContent& content, const TPageSetup& setup)
{
    TSvgPaintDevice device(TYearPage::PaperMillimetres(setup));
    {
        QPainter painter(&device);
        TYearPage(content, setup).Paint(painter, QRectF(0, 0, device.width(), device.height()));
    }
    // The closing tag is written as the painter ends, so the document is whole only here.
    return device.Document();
}

} // namespace

QByteArray YearPageBytes(const TYearPageContent& content, const TPageSetup& setup, TPageFormat format)
{
    switch (format) {
    case TPageFormat::Pdf:
        return PdfBytes(content, setup);
    case TPageFormat::Png:
        return PngBytes(content, setup);
    case TPageFormat::Svg:
        return SvgBytes(content, setup);
    }
    // Reached for a format no case names; WriteYearPageFile() takes empty bytes as a failure.
    return QByteArray();
}

bool WriteYearPageFile(const TYearPageContent& content, const TPageSetup& setup, TPageFormat format,
                       const QString& path, QString& problem)
{
    // The page is drawn before the file is touched, so a failed drawing leaves the file at path as
    // it was.
    const QByteArray bytes = YearPageBytes(content, setup, format);
    if (bytes.isEmpty()) {
        problem = QStringLiteral("%1: ページを描けませんでした。").arg(path);
        return false;
    }
    try {
        WriteFileAtomically(path, bytes);
    } catch (const TFileError& error) {
        problem = error.Message();
        return false;
    }
    return true;
}
