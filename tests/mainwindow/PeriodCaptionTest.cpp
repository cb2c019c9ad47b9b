// The period line fitted to widths narrower than the window ever gives it
// on this machine's fonts: the dates' short writing, a smaller font, two
// lines, and names shortened last; a date and the count never cut.

#include "PeriodCaption.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QFont Bold(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

int Width(const QString& text, int pixels)
{
    return QFontMetrics(Bold(pixels)).horizontalAdvance(text);
}

const TPeriodEnd kFromDate{QStringLiteral("令和8年12月16日から"), QStringLiteral("R8/12/16から")};
const TPeriodEnd kToDate{QStringLiteral("令和9年3月31日まで"), QStringLiteral("R9/3/31まで")};
const TPeriodEnd kFromName{QStringLiteral("会社の創立記念日の翌日から"), QString()};
const QString kCount = QStringLiteral(" 105日");

} // namespace

TEST(PeriodCaption, DatesAreWrittenShorterThenSmallerThenOnTwoLines)
{
    const QString whole = kFromDate.Phrase + kToDate.Phrase + kCount;
    const QString shortLine = QStringLiteral("R8/12/16からR9/3/31まで 105日");
    const struct {
        const char* What;
        int Width;
        QString Shown;
        int Pixels;
    } kCases[] = {
        {"room for all", Width(whole, 16), whole, 16},
        {"short dates", Width(shortLine, 16), shortLine, 16},
        {"smaller font", Width(shortLine, 13), shortLine, 13},
        {"two lines", Width(QStringLiteral("R9/3/31まで 105日"), 12),
         QStringLiteral("R8/12/16から\nR9/3/31まで 105日"), 12},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.What);
        const TPeriodCaption fitted = FitPeriodCaption(whole, kFromDate, kToDate, Bold(16), c.Width, 12);
        EXPECT_EQ(fitted.Shown, c.Shown);
        EXPECT_EQ(fitted.PixelSize, c.Pixels);
        EXPECT_EQ(fitted.IsShortened, c.Shown != whole);
    }
}

TEST(PeriodCaption, ANameGivesWayButTheDateBesideItStaysWhole)
{
    const QString whole = kFromName.Phrase + kToDate.Phrase + kCount;
    // Too narrow for the name even on a line of its own in the smallest font.
    const int width = Width(QStringLiteral("R9/3/31まで 105日"), 12);
    const TPeriodCaption fitted = FitPeriodCaption(whole, kFromName, kToDate, Bold(16), width, 12);
    const QStringList lines = fitted.Shown.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << fitted.Shown.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("会社"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("…から"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("R9/3/31まで 105日"));

    // A line that does not begin with its phrases is shown as it is.
    const TPeriodEnd toName{QStringLiteral("誕生日まで"), QString()};
    const QString names = kFromName.Phrase + toName.Phrase + kCount;
    EXPECT_EQ(FitPeriodCaption(names, {QString(), QString()}, toName, Bold(16), 50, 12).Shown, names);
}
