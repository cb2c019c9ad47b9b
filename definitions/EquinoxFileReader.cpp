#include "EquinoxFileReader.h"
#include "QuotedMessage.h"

#include "ReplayableDiagnostics.h"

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
// days (group 2): two ASCII digits, then a comma and two digits again, to the
// end of the line.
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

void ReadEquinoxLine(const QString& text, TYearArray<std::uint8_t>& days, TDiagnosticSink& messages)
{
    QStringView yearText;
    QStringView dayList;
    if (!MatchEquinoxLine(text, yearText, dayList)) {
        messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の指定"), text,
                                     QStringLiteral("に誤りがあります。")));
        return;
    }
    const int firstYear = yearText.toInt();
    // The days are read in place, two digits and a comma each: a line of
    // millions of days costs no list of them, and the reading stops at the
    // first fault (at the latest, past the last year of the range).
    for (qsizetype j = 0, p = 0; p < dayList.size(); ++j, p += 3) {
        const int year = firstYear + static_cast<int>(j);
        if (year < FirstYear || year > LastYear) {
            messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の年"), text,
                                         QStringLiteral("が範囲を超えています。")));
            break;
        }
        const int day = (dayList[p].unicode() - u'0') * 10 + (dayList[p + 1].unicode() - u'0');
        if (day < 1 || day > 30) {
            messages.Error(QuotedMessage(QStringLiteral("春分の日、又は秋分の日の日付"), text,
                                         QStringLiteral("に誤りがあります。")));
            break;
        }
        days[year] = static_cast<std::uint8_t>(day);
    }
}

} // namespace

void ReadEquinoxFile(const QStringList& lines, TYearArray<std::uint8_t>& days, TDiagnosticSink& reportTo,
                     std::span<const std::uint32_t> counts)
{
    TReplayableDiagnostics messages(reportTo);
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
