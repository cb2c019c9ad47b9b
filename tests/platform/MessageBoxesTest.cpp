/*
 * Checks how a message quotes a line from a file: in full up to 200 characters, otherwise cut and
 * marked with an ellipsis.
 */
#include "MessageBoxes.h"
#include "QuotedMessage.h"

#include <gtest/gtest.h>

namespace {

QString Repeat(const char* unit, int times)
{
    return QString::fromUtf8(unit).repeated(times);
}

} // namespace

TEST(QuotedMessage, QuotesAtMostTwoHundredCharactersOfALine)
{
    const QString ellipsis = QStringLiteral("…");
    // Length is counted in UTF-16 units. In the last row the first pair takes units 200 and 201,
    // so a cut at 200 would halve it; the text stops at 199 instead.
    const struct {
        const char* Name;
        QString Quoted;
        QString Shown;
    } kCases[] = {
        {"short line as it is", QStringLiteral("1/1"), QStringLiteral("1/1")},
        {"200 characters as they are", Repeat("x", 200), Repeat("x", 200)},
        {"201 characters cut to 200", Repeat("x", 201), Repeat("x", 200) + ellipsis},
        {"a 1 MB line cut to 200", Repeat("漢", 1 << 20), Repeat("漢", 200) + ellipsis},
        // A character outside the BMP at 200/201 is not split.
        {"surrogate pair kept whole", Repeat("x", 199) + Repeat("𠮷", 10), Repeat("x", 199) + ellipsis},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(QuotedMessage(QStringLiteral("開始日"), c.Quoted, QStringLiteral("が無効です。")),
                  QStringLiteral("開始日 \"") + c.Shown + QStringLiteral("\" が無効です。"));
    }
}
