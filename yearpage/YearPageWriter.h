#pragma once

#include "PageFormat.h"
#include "YearPageContent.h"

#include <QByteArray>
#include <QString>

// The resolution of a PNG page: A4 landscape is 2339 × 1654 pixels.
inline constexpr int kPngDotsPerInch = 200;

// The year page (TYearPage) as the bytes of a file of format: a PDF of one
// page of the setup's paper, a PNG of that paper at kPngDotsPerInch, or an
// SVG document (TSvgPaintDevice). Needs a QGuiApplication, for the fonts.
QByteArray YearPageBytes(const TYearPageContent& content, const TPageSetup& setup, TPageFormat format);

// Writes the page to path atomically (WriteFileAtomically): false with the
// path and the reason in problem when it cannot be written, and then no file
// of that name has changed.
bool WriteYearPageFile(const TYearPageContent& content, const TPageSetup& setup, TPageFormat format,
                       const QString& path, QString& problem);
