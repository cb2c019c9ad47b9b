#include "LineOrder.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

#include <random>

namespace {

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

QCollator CaseInsensitiveCollator(const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

// The quick comparison of ASCII letters and digits must give the collator's
// sign for every pair, or sorted weekly lines (and the order of their
// messages) would change.
TEST(LineOrder, AsciiLinesCompareAsTheCollatorDoes)
{
    const QLocale kLocales[] = {QLocale(QLocale::Japanese, QLocale::Japan),
                                QLocale(QLocale::English, QLocale::UnitedStates)};
    const QString alphabet = QStringLiteral("0129aAbBmMnNoOsStTuUwWzZ");
    const QStringList words{"Sun", "sun", "SUN", "Sat", "2Sat", "1Sun", "4Sat", "10Sat", "Sa", "S", "Mon",
                            "mon",  "Week", "Wed", "Tue", "Thu",  "Fri",  "fri",   "z",  "Z", "0"};
    std::mt19937 random(20261216);
    for (const QLocale& locale : kLocales) {
        SCOPED_TRACE(locale.name().toStdString());
        const QCollator collator = CaseInsensitiveCollator(locale);
        const TLineOrder order(collator);
        QStringList lines = words;
        for (int i = 0; i < 400; ++i) {
            QString line;
            for (auto n = random() % 5 + 1; n > 0; --n)
                line += alphabet[static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size()))];
            lines.append(line);
        }
        for (const QString& a : lines)
            for (const QString& b : lines)
                ASSERT_EQ(Sign(order.Compare(a, b)), Sign(collator.compare(a, b)))
                    << a.toStdString() << " against " << b.toStdString();
    }
}

TEST(LineOrder, OtherLinesAndOtherCollationsAreTheCollatorsAlone)
{
    const struct {
        const char* Why;
        QLocale Locale;
        QString A;
        QString B;
    } kCases[] = {
        // In Czech "ch" is one letter after "h": an alphabet the quick path does not know.
        {"Czech ch", QLocale(QLocale::Czech, QLocale::Czechia), QStringLiteral("cha"), QStringLiteral("cia")},
        {"punctuation", QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("Sat,1992/5/1-*"),
         QStringLiteral("Sat1")},
        {"full-width letters", QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("Ｓａｔ"),
         QStringLiteral("Sat")},
        {"kana", QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("にちよう"), QStringLiteral("Sun")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Why);
        const QCollator collator = CaseInsensitiveCollator(c.Locale);
        const TLineOrder order(collator);
        EXPECT_EQ(Sign(order.Compare(c.A, c.B)), Sign(collator.compare(c.A, c.B)));
        EXPECT_EQ(Sign(order.Compare(c.B, c.A)), Sign(collator.compare(c.B, c.A)));
    }
    // The Czech order itself, so that the case above means what it says.
    EXPECT_GT(CaseInsensitiveCollator(QLocale(QLocale::Czech, QLocale::Czechia)).compare(u"cha", u"cia"), 0);
}
