#include "EquinoxFileReader.h"

#include <QRegularExpression>

void ReadEquinoxFile(const QStringList& lines, TYearArray<std::uint8_t>& days, TMessageBoxes& messages)
{
    static const QRegularExpression line(QStringLiteral(R"(^(\d\d\d\d)\s+((\d\d,)*\d\d)$)"));
    for (const QString& text : lines) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch()) {
            messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の指定"), text,
                                         QStringLiteral("に誤りがあります。")));
            continue;
        }
        const int firstYear = m.captured(1).toInt();
        const QStringList dayTexts = m.captured(2).split(u',');
        for (qsizetype j = 0; j < dayTexts.size(); ++j) {
            const int year = firstYear + static_cast<int>(j);
            if (year < FirstYear || year > LastYear) {
                messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の年"), text,
                                             QStringLiteral("が範囲を超えています。")));
                break;
            }
            const int day = dayTexts[j].toInt();
            if (day < 1 || day > 30) {
                messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の日付"), text,
                                             QStringLiteral("に誤りがあります。")));
                break;
            }
            days[year] = static_cast<std::uint8_t>(day);
        }
    }
}
