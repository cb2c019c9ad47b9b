#pragma once

#include <QString>

#include <optional>

// The files a year page is written as.
enum class TPageFormat {
    Pdf, // text as text, the fonts embedded
    Png, // 200 dpi
    Svg, // text as text
};

// The format a file name asks for by its extension (.pdf, .png, .svg, in any
// case); nothing for any other name.
inline std::optional<TPageFormat> PageFormatOfPath(const QString& path)
{
    const auto endsWith = [&path](const char* extension) {
        return path.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
    };
    if (endsWith(".pdf"))
        return TPageFormat::Pdf;
    if (endsWith(".png"))
        return TPageFormat::Png;
    if (endsWith(".svg"))
        return TPageFormat::Svg;
    return std::nullopt;
}
