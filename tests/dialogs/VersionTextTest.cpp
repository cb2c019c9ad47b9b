/*
 * Checks how a dotted version string becomes the short text "Version major.minor".
 * MostSignificantPart packs the first two numbers into 32 bits, and Format turns such a value into
 * text; ForVersion is tested from string to text. A string that is not a valid version gives the
 * value with all bits set.
 */
#include "VersionText.h"

#include <gtest/gtest.h>

TEST(VersionText, MajorAndTheSecondNumberModulo256)
{
    // A real 65535.65535 gives the same text as no version, since 65535 mod 256 is 255.
    const struct {
        const char* Version;
        const char* Text;
    } kCases[] = {
        {"3.4.0.17", "Version 3.4"},     // the third and fourth numbers never appear
        {"1.300", "Version 1.44"},       // 300 mod 256
        {"", "Version 65535.255"},       // no version information: all bits set
        {"0.1.0", "Version 0.1"},
        {"2", "Version 2.0"},
        {"65535.65535.65535.65535", "Version 65535.255"},
        {"1.256.3", "Version 1.0"},
        {"12.34.56.78", "Version 12.34"},
        // Not a file version: read as none.
        {"1.2.3.4.5", "Version 65535.255"},
        {"65536.1", "Version 65535.255"},
        {"1.x", "Version 65535.255"},
        {"1..2", "Version 65535.255"},
        {"-1.2", "Version 65535.255"},
        {" 1.2", "Version 65535.255"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Version);
        EXPECT_EQ(VersionText::ForVersion(QString::fromUtf8(c.Version)).toStdString(), c.Text);
    }
}

TEST(VersionText, MostSignificantPartHoldsTheFirstTwoNumbers)
{
    EXPECT_EQ(VersionText::MostSignificantPart(QStringLiteral("3.4.0.17")), 0x00030004u);
    // The first number fills the upper 16 bits and the second the lower: 300 is 0x012C, still
    // whole here because the modulo comes later.
    EXPECT_EQ(VersionText::MostSignificantPart(QStringLiteral("1.300")), 0x0001012Cu);
    EXPECT_EQ(VersionText::MostSignificantPart(QString()), 0xFFFFFFFFu);
    EXPECT_EQ(VersionText::Format(0xFFFFFFFFu), QStringLiteral("Version 65535.255"));
}
