#include "EquinoxFileReader.h"

#include "ReplayableMessages.h"

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The white space of the line syntax: ASCII only, a full-width blank is none.
bool IsAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Matches ^(\d\d\d\d)\s+((\d\d,)*\d\d)$ with ASCII digits and white space,
// in one pass: a regular-expression engine runs out of stack on a line of
// tens of thousands of days. On a match, sets the year text and the list of
// days (group 2).
bool MatchEquinoxLine(const QString& text, QStringView& year, QStringView& days)
{
    const qsizetype n = text.size();
    if (n < 4 || !IsAsciiDigit(text[0]) || !IsAsciiDigit(text[1]) || !IsAsciiDigit(text[2]) || !IsAsciiDigit(text[3]))
        return false;
    qsizetype p = 4;
    while (p < n && IsAsciiSpace(text[p]))
        ++p;
    if (p == 4)
        return false;
    const qsizetype start = p;
    for (;;) {
        if (p + 2 > n || !IsAsciiDigit(text[p]) || !IsAsciiDigit(text[p + 1]))
            return false;
        p += 2;
        if (p == n)
            break;
        if (text[p] != u',')
            return false;
        ++p;
    }
    year = QStringView(text).first(4);
    days = QStringView(text).sliced(start);
    return true;
}

void ReadEquinoxLine(const QString& text, TYearArray<std::uint8_t>& days, TMessageBoxes& messages)
{
    QStringView yearText;
    QStringView dayList;
    if (!MatchEquinoxLine(text, yearText, dayList)) {
        messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の指定"), text,
                                     QStringLiteral("に誤りがあります。")));
        return;
    }
    // The match leaves four digits of year and two-digit days three characters
    // apart: they are read in place, without a list of parts.
    const auto Digit = [](QChar c) { return c.unicode() - u'0'; };
    const int firstYear = Digit(yearText[0]) * 1000 + Digit(yearText[1]) * 100 + Digit(yearText[2]) * 10 + Digit(yearText[3]);
    const qsizetype dayCount = (dayList.size() + 1) / 3;
    for (qsizetype j = 0; j < dayCount; ++j) {
        const int year = firstYear + static_cast<int>(j);
        if (year < FirstYear || year > LastYear) {
            messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の年"), text,
                                         QStringLiteral("が範囲を超えています。")));
            break;
        }
        const int day = Digit(dayList[3 * j]) * 10 + Digit(dayList[3 * j + 1]);
        if (day < 1 || day > 30) {
            messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の日付"), text,
                                         QStringLiteral("に誤りがあります。")));
            break;
        }
        days[year] = static_cast<std::uint8_t>(day);
    }
}

} // namespace

void ReadEquinoxFile(const QStringList& lines, TYearArray<std::uint8_t>& days, TMessageBoxes& reportTo,
                     std::span<const std::uint32_t> counts)
{
    TReplayableMessages messages(reportTo);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& text = lines[i];
        // Equal lines store the same days: the line is read once and what
        // it reports is repeated.
        messages.Clear();
        ReadEquinoxLine(text, days, messages);
        const auto index = static_cast<std::size_t>(i);
        if (index < counts.size() && counts[index] > 1)
            messages.Replay(counts[index] - 1);
    }
}
