/*
 * Turns a dotted version text into a display line by way of one packed 32-bit number. Text that
 * fails the parse becomes NoVersion, which Format prints like any other number.
 */
#include "VersionText.h"

#include <QStringList>

#include <algorithm>

namespace VersionText {

std::uint32_t MostSignificantPart(const QString& version)
{
    const QStringList parts = version.split(u'.');
    if (version.isEmpty() || parts.size() > 4)
        return NoVersion;
    std::uint32_t numbers[2] = {0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The third and fourth parts are checked too, though their values are dropped: 1.2.x gives
        // NoVersion, not 1.2.
        const QString& part = parts[i];
        // Digits only: no sign, no blanks, no empty part.
        if (part.isEmpty() || part.size() > 5 ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return NoVersion;
        // At most five digits get here, so the value cannot exceed 99999 and the conversion cannot
        // overflow.
        const uint value = part.toUInt();
        if (value > 0xFFFF)
            return NoVersion;
        if (i < 2)
            numbers[i] = value;
    }
    return (numbers[0] << 16) | numbers[1];
}

QString Format(std::uint32_t mostSignificantPart)
{
    const std::uint32_t major = mostSignificantPart >> 16;  // [0, 65535]
    const std::uint32_t minor = mostSignificantPart & 0xFF; // [0, 255]
    return QStringLiteral("Version %1.%2").arg(major).arg(minor);
}

QString ForVersion(const QString& version)
{
    return Format(MostSignificantPart(version));
}

} // namespace VersionText
