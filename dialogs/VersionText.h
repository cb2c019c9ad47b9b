#pragma once

#include <QString>

#include <cstdint>

// The version line of the about dialog, formed from the program's file
// version "a.b.c.d" (each number in [0, 65535]).
namespace VersionText {

// The value that stands for a program without version information.
inline constexpr std::uint32_t NoVersion = 0xFFFFFFFF;

// The most significant half of the file version: a in the high 16 bits, b in
// the low 16 bits; c and d play no part. One to four numbers, missing ones 0.
// NoVersion when the text is empty, is not such a version, or a number
// exceeds 65535.
std::uint32_t MostSignificantPart(const QString& version);

// "Version " + the high 16 bits + "." + the low 8 bits (the second number
// modulo 256), in decimal: 3.4.0.17 reads "Version 3.4", 1.300 reads
// "Version 1.44", no version reads "Version 65535.255".
QString Format(std::uint32_t mostSignificantPart);

// Format(MostSignificantPart(version)).
QString ForVersion(const QString& version);

} // namespace VersionText
