#include "HolidayLineParser.h"

#include "ReplayableMessages.h"

#include "DaySerial.h"
#include "WeekdayNames.h"

#include <QRegularExpression>

namespace {

// The line expressions; case-sensitive, \d is an ASCII digit.
const QRegularExpression& PrefixExpression()
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d\d\d\d(-\d\d\d\d|-\*)?/)?(.+)$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression& MonthDayExpression()
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d?\d)/(\d?\d)(-(\d?\d)/(\d?\d))?(,\(.+)?$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression& NthExpression()
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d?\d)/(\d)(Sun|Mon|Tue|Wed|Thu|Fri|Sat|Week)$)"));
    return re;
}

const QRegularExpression& EquinoxExpression()
{
    static const QRegularExpression re(QStringLiteral(R"(^(Syunbun|Syuubun)$)"));
    return re;
}

const QRegularExpression& AbsoluteExpression()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d\d\d\d/\d?\d/\d?\d)-(\d\d\d\d/\d?\d/\d?\d)(,\(.+)?$)"),
        QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression& PatternCountExpression()
{
    static const QRegularExpression re(QStringLiteral(R"(^(-?\d+)(,|\)$))"));
    return re;
}

void Fault(TMessageBoxes& messages, const QString& lead, const QString& line, const QString& tail)
{
    messages.Error(QuotedMessage(lead, line, tail));
}

// "yyyy/m/d" with digits only (as the expressions guarantee) to a date.
bool ParseSlashDate(QStringView text, TDate& out, int& year)
{
    const qsizetype first = text.indexOf(u'/');
    const qsizetype second = text.lastIndexOf(u'/');
    if (first < 0 || second <= first)
        return false;
    year = text.left(first).toInt();
    return TryMakeDate(year, text.mid(first + 1, second - first - 1).toInt(), text.mid(second + 1).toInt(), out);
}

bool IsYearInRange(int year)
{
    return year >= FirstYear && year <= LastYear;
}

void ClearKind(THolidayEntry& e)
{
    e.IsSpecAvail = false;
    e.IsSpecAbsolute = false;
    e.IsSpecOverYear = false;
    e.IsSpecADay = false;
    e.IsSpecFromTo = false;
    e.IsSpecDayOfWeek = false;
    e.IsSpecFillWeek = false;
    e.IsSpecPattern = false;
    e.IsSpecSyunbun = false;
    e.IsSpecSyuubun = false;
}

// The day form is read: without a pattern part the entry becomes active; with
// one (",(" and the counts) it becomes a pattern entry, active when the
// counts are valid.
void FinishWithOptionalPattern(QStringView patternPart, const QString& line, THolidayEntry& e, TMessageBoxes& messages)
{
    if (patternPart.isEmpty()) {
        e.IsSpecAvail = true;
        return;
    }
    e.IsSpecFromTo = false;
    e.IsSpecPattern = true;
    if (ParseWorkPattern(patternPart.mid(2), line, e, messages))
        e.IsSpecAvail = true;
}

// Step B: month and day, optionally a range and a pattern, from the line
// after any year prefix.
void ParseMonthDay(const QRegularExpressionMatch& m, const QString& line, THolidayEntry& e, TMessageBoxes& messages)
{
    const int startMonth = m.capturedView(1).toInt();
    const int startDay = m.capturedView(2).toInt();
    if (!TryMakeDate(e.SYear, startMonth, startDay, e.SDate)) {
        Fault(messages, QStringLiteral("開始日"), line, QStringLiteral("が無効です。"));
        return;
    }
    e.IsSpecADay = true;
    const bool hasEnd = m.capturedLength(4) > 0;
    if (hasEnd) {
        const int endMonth = m.capturedView(4).toInt();
        const int endDay = m.capturedView(5).toInt();
        TDate same = 0;
        TDate next = 0;
        const bool sameValid = TryMakeDate(e.SYear, endMonth, endDay, same);
        const bool nextValid = TryMakeDate(e.SYear + 1, endMonth, endDay, next);
        if (sameValid && same >= e.SDate) {
            e.EDate = same;
        } else if (nextValid && endMonth * 100 + endDay < startMonth * 100 + startDay) {
            e.EDate = next;
            e.IsSpecOverYear = true;
        } else if (sameValid) {
            e.EDate = same; // only an end of 29 February before a later start in a leap year
        } else {
            Fault(messages, QStringLiteral("終了日"), line, QStringLiteral("が無効です。"));
            return;
        }
        e.IsSpecADay = false;
        e.IsSpecFromTo = true;
    }
    const QStringView pattern = m.capturedView(6);
    if (!pattern.isEmpty() && !hasEnd) {
        Fault(messages, QStringLiteral("出勤パターンの指定"), line, QStringLiteral("には終了日が必要です。"));
        return;
    }
    FinishWithOptionalPattern(pattern, line, e, messages);
}

// Step C: nth weekday or nth week.
void ParseNth(const QRegularExpressionMatch& m, const QString& line, THolidayEntry& e, TMessageBoxes& messages)
{
    const int month = m.capturedView(1).toInt();
    if (month < 1 || month > 12) {
        Fault(messages, QStringLiteral("月の指定"), line, QStringLiteral("に誤りがあります。"));
        return;
    }
    e.SDate = SerialFromYmd(FirstYear, month, 1);
    const int n = m.capturedView(2).toInt();
    if (n < 1 || n > 4) {
        Fault(messages, QStringLiteral("第n曜日、第n週の記述"), line, QStringLiteral("は1-4で指定して下さい。"));
        return;
    }
    e.NinMonth = static_cast<std::uint8_t>(n);
    e.IsSpecAvail = true;
    const QStringView what = m.capturedView(3);
    if (what == u"Week") {
        e.IsSpecFillWeek = true;
        e.IsSpecOverYear = month == 12 && n == 4;
    } else {
        e.IsSpecDayOfWeek = true;
        e.DayWeek = static_cast<std::uint8_t>(WeekdayNames().indexOf(what.toString()) + 1);
    }
}

// Step E: a range of full dates, optionally with a pattern.
void ParseAbsolute(const QRegularExpressionMatch& m, const QString& line, THolidayEntry& e, TMessageBoxes& messages)
{
    TDate start = 0;
    TDate end = 0;
    int startYear = 0;
    int endYear = 0;
    if (!ParseSlashDate(m.capturedView(1), start, startYear)) {
        Fault(messages, QStringLiteral("開始日"), line, QStringLiteral("が無効です。"));
        return;
    }
    if (!IsYearInRange(startYear)) {
        Fault(messages, QStringLiteral("開始年"), line, QStringLiteral("が範囲を超えています。"));
        return;
    }
    if (!ParseSlashDate(m.capturedView(2), end, endYear)) {
        Fault(messages, QStringLiteral("終了日"), line, QStringLiteral("が無効です。"));
        return;
    }
    if (!IsYearInRange(endYear)) {
        Fault(messages, QStringLiteral("終了年"), line, QStringLiteral("が範囲を超えています。"));
        return;
    }
    if (end < start) {
        Fault(messages, QStringLiteral("終了日"), line, QStringLiteral("が開始日より小さいです。"));
        return;
    }
    e.SYear = static_cast<std::uint16_t>(startYear);
    e.EYear = static_cast<std::uint16_t>(endYear);
    e.SDate = start;
    e.EDate = end;
    e.IsSpecAbsolute = true;
    e.IsSpecFromTo = true;
    FinishWithOptionalPattern(m.capturedView(3), line, e, messages);
}

void ParseLine(const QString& line, THolidayEntry& e, TMessageBoxes& messages)
{
    // Step A: the year prefix.
    const QRegularExpressionMatch prefix = PrefixExpression().match(line);
    if (!prefix.hasMatch()) {
        Fault(messages, QString(), line, QStringLiteral("に誤りがあります。"));
        return;
    }
    if (prefix.capturedLength(1) == 0) {
        e.SYear = FirstYear;
        e.EYear = LastYear;
    } else {
        const int startYear = prefix.capturedView(1).left(4).toInt();
        if (!IsYearInRange(startYear)) {
            Fault(messages, QStringLiteral("開始年"), line, QStringLiteral("が範囲を超えています。"));
            return;
        }
        e.SYear = static_cast<std::uint16_t>(startYear);
        const QStringView endPart = prefix.capturedView(2);
        if (endPart.isEmpty()) {
            e.EYear = e.SYear;
        } else if (endPart == u"-*") {
            e.EYear = LastYear;
        } else {
            const int endYear = endPart.mid(1).toInt();
            if (endYear < FirstYear || endYear > LastYear || endYear < startYear) {
                Fault(messages, QStringLiteral("終了年"), line,
                      QStringLiteral("が範囲を超えているか、開始年より小さいです。"));
                return;
            }
            e.EYear = static_cast<std::uint16_t>(endYear);
        }
    }
    const QStringView rest = prefix.capturedView(3);
    if (const auto m = MonthDayExpression().match(rest); m.hasMatch()) {
        ParseMonthDay(m, line, e, messages);
    } else if (const auto n = NthExpression().match(rest); n.hasMatch()) {
        ParseNth(n, line, e, messages);
    } else if (const auto q = EquinoxExpression().match(rest); q.hasMatch()) {
        e.IsSpecAvail = true;
        e.IsSpecSyunbun = q.capturedView(1) == u"Syunbun";
        e.IsSpecSyuubun = q.capturedView(1) == u"Syuubun";
    } else if (const auto a = AbsoluteExpression().match(line); a.hasMatch()) {
        ParseAbsolute(a, line, e, messages);
    } else {
        Fault(messages, QString(), line, QStringLiteral("に誤りがあります。"));
    }
}

} // namespace

bool ParseWorkPattern(QStringView patternText, const QString& line, THolidayEntry& entry, TMessageBoxes& messages)
{
    entry.Pattern.fill(0);
    QStringView rest = patternText;
    for (std::size_t k = 0; k < entry.Pattern.size(); ++k) {
        const QRegularExpressionMatch m = PatternCountExpression().match(rest);
        if (!m.hasMatch()) {
            Fault(messages, QStringLiteral("出勤パターンの指定"), line, QStringLiteral("に誤りがあります。"));
            return false;
        }
        bool fits = false;
        const int v = m.capturedView(1).toInt(&fits); // more digits than an int holds: out of range
        if (!fits || v == 0 || v > 30 || v < -30) {
            Fault(messages, QStringLiteral("出勤パターンの値"), line,
                  QStringLiteral("が%1日より大きいか、又は0です。").arg(30));
            return false;
        }
        entry.Pattern[k] = static_cast<std::int8_t>(v);
        if (m.capturedView(2) == u")")
            return true;
        rest = rest.sliced(m.capturedEnd(0));
    }
    Fault(messages, QStringLiteral("出勤パターンの指定"), line,
          QStringLiteral("が多すぎます。1行あたり%1個以内にして下さい。").arg(10));
    return false;
}

void ParseHolidayLines(const QStringList& lines, std::vector<THolidayEntry>& entries, TMessageBoxes& messages,
                       std::span<const std::uint32_t> counts)
{
    for (THolidayEntry& e : entries)
        ClearKind(e);
    TReplayableMessages reported(messages);
    for (qsizetype i = 0; i < lines.size() && static_cast<std::size_t>(i) < entries.size(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        // A line equal to the one before it, which was read without a fault,
        // gives the same entry: a file of many equal lines is read at the
        // cost of comparing them. A faulty line is read again for its message.
        if (i > 0 && entries[index - 1].IsSpecAvail && lines[i] == lines[i - 1]) {
            entries[index] = entries[index - 1];
            continue;
        }
        reported.Clear();
        ParseLine(lines[i], entries[index], reported);
        if (index < counts.size() && counts[index] > 1)
            reported.Replay(counts[index] - 1);
    }
}
