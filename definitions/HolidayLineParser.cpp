#include "HolidayLineParser.h"
#include "QuotedMessage.h"

#include "ReplayableDiagnostics.h"

#include "DaySerial.h"
#include "WeekdayNames.h"

#include <array>

namespace {

// The line syntax is matched by hand, each matcher doing exactly what its
// regular expression (quoted above it) does, with \d an ASCII digit, "$" the
// end of the text or the place before one final line feed, "." any character
// and no match at all in a text that is not valid UTF-16. Compiling the
// expressions cost more than reading a whole standard Holiday.TXT.

// The groups of a match: Group[0] is the whole match, a group that took no
// part is empty.
struct TGroups {
    std::array<QStringView, 7> Group;
    QStringView operator[](std::size_t i) const { return Group[i]; }
};

// A position in a text being matched.
class TCursor {
public:
    explicit TCursor(QStringView text)
        : m_text(text)
    {
    }
    qsizetype Pos() const { return m_pos; }
    void Seek(qsizetype pos) { m_pos = pos; }
    QStringView From(qsizetype start) const { return m_text.sliced(start, m_pos - start); }
    QStringView Rest() const { return m_text.sliced(m_pos); }
    bool IsDigitAt(qsizetype i) const { return i < m_text.size() && m_text[i] >= u'0' && m_text[i] <= u'9'; }

    // One character.
    bool Take(char16_t c)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    // A literal word.
    bool Take(QStringView word)
    {
        if (!m_text.sliced(m_pos).startsWith(word))
            return false;
        m_pos += word.size();
        return true;
    }
    // n ASCII digits.
    bool Digits(qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i)
            if (!IsDigitAt(m_pos + i))
                return false;
        m_pos += n;
        return true;
    }
    // \d?\d, greedy. What follows it in every expression here is no digit,
    // so taking one digit where two are there could never match instead.
    bool OneOrTwoDigits(QStringView& group)
    {
        const qsizetype start = m_pos;
        if (!Digits(1))
            return false;
        Digits(1);
        group = From(start);
        return true;
    }
    // \d+, greedy (followed by no digit either).
    bool ManyDigits()
    {
        if (!Digits(1))
            return false;
        while (Digits(1)) {
        }
        return true;
    }
    // $
    bool AtEnd() const
    {
        return m_pos == m_text.size() || (m_pos + 1 == m_text.size() && m_text[m_pos] == u'\n');
    }
    // (,\(.+)?$ with "." any character: the group takes the rest of the text.
    bool OptionalPatternThenEnd(QStringView& group)
    {
        if (m_text.sliced(m_pos).startsWith(u",(") && m_text.size() - m_pos > 2) {
            group = Rest();
            m_pos = m_text.size();
            return true;
        }
        return AtEnd();
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// ^(\d\d\d\d(-\d\d\d\d|-\*)?/)?(.+)$ with "." any character.
bool MatchPrefix(QStringView line, TGroups& m)
{
    m = {};
    if (line.isEmpty() || !line.isValidUtf16())
        return false;
    TCursor c(line);
    if (c.Digits(4)) {
        const qsizetype years = c.Pos();
        if (c.Take(u'-') && (c.Digits(4) || c.Take(u'*')) && c.Take(u'/')) {
            m.Group[2] = line.sliced(years, c.Pos() - 1 - years);
        } else {
            c.Seek(years);
            if (!c.Take(u'/'))
                c.Seek(0);
        }
        if (c.Pos() == line.size()) // (.+) needs a character: the years are then part of it
            c.Seek(0);
        if (c.Pos() == 0)
            m.Group[2] = {};
        m.Group[1] = line.first(c.Pos());
    }
    m.Group[3] = line.sliced(c.Pos());
    m.Group[0] = line;
    return true;
}

// ^(\d?\d)/(\d?\d)(-(\d?\d)/(\d?\d))?(,\(.+)?$ with "." any character.
bool MatchMonthDay(QStringView text, TGroups& m)
{
    m = {};
    TCursor c(text);
    if (!c.OneOrTwoDigits(m.Group[1]) || !c.Take(u'/') || !c.OneOrTwoDigits(m.Group[2]))
        return false;
    const qsizetype rangeStart = c.Pos();
    if (c.Take(u'-') && c.OneOrTwoDigits(m.Group[4]) && c.Take(u'/') && c.OneOrTwoDigits(m.Group[5])) {
        m.Group[3] = c.From(rangeStart);
    } else {
        c.Seek(rangeStart);
        m.Group[4] = m.Group[5] = {};
    }
    if (!c.OptionalPatternThenEnd(m.Group[6]))
        return false;
    m.Group[0] = text;
    return true;
}

// ^(\d?\d)/(\d)(Sun|Mon|Tue|Wed|Thu|Fri|Sat|Week)$
bool MatchNth(QStringView text, TGroups& m)
{
    m = {};
    TCursor c(text);
    if (!c.OneOrTwoDigits(m.Group[1]) || !c.Take(u'/'))
        return false;
    const qsizetype n = c.Pos();
    if (!c.Digits(1))
        return false;
    m.Group[2] = c.From(n);
    const qsizetype what = c.Pos();
    for (const char16_t* name : {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Week"}) {
        if (c.Take(QStringView(name))) {
            m.Group[3] = c.From(what);
            break;
        }
    }
    if (m.Group[3].isEmpty() || !c.AtEnd())
        return false;
    m.Group[0] = text;
    return true;
}

// ^(Syunbun|Syuubun)$
bool MatchEquinox(QStringView text, TGroups& m)
{
    m = {};
    TCursor c(text);
    if (!(c.Take(u"Syunbun") || c.Take(u"Syuubun")) || !c.AtEnd())
        return false;
    m.Group[1] = text.first(7);
    m.Group[0] = text;
    return true;
}

// \d\d\d\d/\d?\d/\d?\d
bool FullDate(TCursor& c, QStringView& group)
{
    const qsizetype start = c.Pos();
    QStringView ignored;
    if (!c.Digits(4) || !c.Take(u'/') || !c.OneOrTwoDigits(ignored) || !c.Take(u'/') || !c.OneOrTwoDigits(ignored))
        return false;
    group = c.From(start);
    return true;
}

// ^(\d\d\d\d/\d?\d/\d?\d)-(\d\d\d\d/\d?\d/\d?\d)(,\(.+)?$ with "." any character.
bool MatchAbsolute(QStringView line, TGroups& m)
{
    m = {};
    TCursor c(line);
    if (!FullDate(c, m.Group[1]) || !c.Take(u'-') || !FullDate(c, m.Group[2]) ||
        !c.OptionalPatternThenEnd(m.Group[3]))
        return false;
    m.Group[0] = line;
    return true;
}

// ^(-?\d+)(,|\)$); end receives the end of the whole match.
bool MatchPatternCount(QStringView text, TGroups& m, qsizetype& end)
{
    m = {};
    if (!text.isValidUtf16())
        return false;
    TCursor c(text);
    c.Take(u'-');
    if (!c.ManyDigits())
        return false;
    m.Group[1] = c.From(0);
    const qsizetype separator = c.Pos();
    if (!c.Take(u',') && !(c.Take(u')') && c.AtEnd()))
        return false;
    m.Group[2] = c.From(separator);
    end = c.Pos();
    return true;
}

void Fault(TDiagnosticSink& messages, const QString& lead, const QString& line, const QString& tail)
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
    e.Kind = TRuleKind::YearlyDay;
    e.IsActive = false;
    e.CrossesYearEnd = false;
}

// The day form is read: without a pattern part the entry becomes active; with
// one (",(" and the counts) it becomes a pattern entry, active when the
// counts are valid.
void FinishWithOptionalPattern(QStringView patternPart, const QString& line, THolidayEntry& e, TDiagnosticSink& messages)
{
    if (patternPart.isEmpty()) {
        e.IsActive = true;
        return;
    }
    e.Kind = e.Kind == TRuleKind::AbsoluteRange ? TRuleKind::AbsolutePattern : TRuleKind::YearlyPattern;
    if (ParseWorkPattern(patternPart.mid(2), line, e, messages))
        e.IsActive = true;
}

// Step B: month and day, optionally a range and a pattern, from the line
// after any year prefix.
void ParseMonthDay(const TGroups& m, const QString& line, THolidayEntry& e, TDiagnosticSink& messages)
{
    const int startMonth = m[1].toInt();
    const int startDay = m[2].toInt();
    if (!TryMakeDate(e.SYear, startMonth, startDay, e.SDate)) {
        Fault(messages, QStringLiteral("開始日"), line, QStringLiteral("が無効です。"));
        return;
    }
    e.Kind = TRuleKind::YearlyDay;
    const bool hasEnd = !m[4].isEmpty();
    if (hasEnd) {
        const int endMonth = m[4].toInt();
        const int endDay = m[5].toInt();
        TDate same{};
        TDate next{};
        const bool sameValid = TryMakeDate(e.SYear, endMonth, endDay, same);
        const bool nextValid = TryMakeDate(e.SYear + 1, endMonth, endDay, next);
        if (sameValid && same >= e.SDate) {
            e.EDate = same;
        } else if (nextValid && endMonth * 100 + endDay < startMonth * 100 + startDay) {
            e.EDate = next;
            e.CrossesYearEnd = true;
        } else if (sameValid) {
            e.EDate = same; // only an end of 29 February before a later start in a leap year
        } else {
            Fault(messages, QStringLiteral("終了日"), line, QStringLiteral("が無効です。"));
            return;
        }
        e.Kind = TRuleKind::YearlyRange;
    }
    const QStringView pattern = m[6];
    if (!pattern.isEmpty() && !hasEnd) {
        Fault(messages, QStringLiteral("出勤パターンの指定"), line, QStringLiteral("には終了日が必要です。"));
        return;
    }
    FinishWithOptionalPattern(pattern, line, e, messages);
}

// Step C: nth weekday or nth week.
void ParseNth(const TGroups& m, const QString& line, THolidayEntry& e, TDiagnosticSink& messages)
{
    const int month = m[1].toInt();
    if (month < 1 || month > 12) {
        Fault(messages, QStringLiteral("月の指定"), line, QStringLiteral("に誤りがあります。"));
        return;
    }
    e.SDate = SerialFromYmd(FirstYear, month, 1);
    const int n = m[2].toInt();
    if (n < 1 || n > 4) {
        Fault(messages, QStringLiteral("第n曜日、第n週の記述"), line, QStringLiteral("は1-4で指定して下さい。"));
        return;
    }
    e.NinMonth = static_cast<std::uint8_t>(n);
    e.IsActive = true;
    const QStringView what = m[3];
    if (what == u"Week") {
        e.Kind = TRuleKind::NthWeek;
        e.CrossesYearEnd = month == 12 && n == 4;
    } else {
        e.Kind = TRuleKind::NthWeekday;
        e.DayWeek = WeekdayFromNumber(static_cast<int>(WeekdayNames().indexOf(what)) + 1);
    }
}

// Step E: a range of full dates, optionally with a pattern.
void ParseAbsolute(const TGroups& m, const QString& line, THolidayEntry& e, TDiagnosticSink& messages)
{
    TDate start{};
    TDate end{};
    int startYear = 0;
    int endYear = 0;
    if (!ParseSlashDate(m[1], start, startYear)) {
        Fault(messages, QStringLiteral("開始日"), line, QStringLiteral("が無効です。"));
        return;
    }
    if (!IsYearInRange(startYear)) {
        Fault(messages, QStringLiteral("開始年"), line, QStringLiteral("が範囲を超えています。"));
        return;
    }
    if (!ParseSlashDate(m[2], end, endYear)) {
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
    e.Kind = TRuleKind::AbsoluteRange;
    FinishWithOptionalPattern(m[3], line, e, messages);
}

void ParseLine(const QString& line, THolidayEntry& e, TDiagnosticSink& messages)
{
    // Step A: the year prefix.
    TGroups prefix;
    if (!MatchPrefix(line, prefix)) {
        Fault(messages, QString(), line, QStringLiteral("に誤りがあります。"));
        return;
    }
    if (prefix[1].isEmpty()) {
        e.SYear = FirstYear;
        e.EYear = LastYear;
    } else {
        const int startYear = prefix[1].left(4).toInt();
        if (!IsYearInRange(startYear)) {
            Fault(messages, QStringLiteral("開始年"), line, QStringLiteral("が範囲を超えています。"));
            return;
        }
        e.SYear = static_cast<std::uint16_t>(startYear);
        const QStringView endPart = prefix[2];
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
    const QStringView rest = prefix[3];
    TGroups m;
    if (MatchMonthDay(rest, m)) {
        ParseMonthDay(m, line, e, messages);
    } else if (MatchNth(rest, m)) {
        ParseNth(m, line, e, messages);
    } else if (MatchEquinox(rest, m)) {
        e.IsActive = true;
        e.Kind = m[1] == u"Syunbun" ? TRuleKind::VernalEquinox : TRuleKind::AutumnalEquinox;
    } else if (MatchAbsolute(line, m)) {
        ParseAbsolute(m, line, e, messages);
    } else {
        Fault(messages, QString(), line, QStringLiteral("に誤りがあります。"));
    }
}

} // namespace

bool ParseWorkPattern(QStringView patternText, const QString& line, THolidayEntry& entry, TDiagnosticSink& messages)
{
    entry.Pattern.fill(0);
    QStringView rest = patternText;
    for (std::size_t k = 0; k < entry.Pattern.size(); ++k) {
        TGroups m;
        qsizetype end = 0;
        if (!MatchPatternCount(rest, m, end)) {
            Fault(messages, QStringLiteral("出勤パターンの指定"), line, QStringLiteral("に誤りがあります。"));
            return false;
        }
        bool fits = false;
        const int v = m[1].toInt(&fits); // more digits than an int holds: out of range
        if (!fits || v == 0 || v > 30 || v < -30) {
            Fault(messages, QStringLiteral("出勤パターンの値"), line,
                  QStringLiteral("が%1日より大きいか、又は0です。").arg(30));
            return false;
        }
        entry.Pattern[k] = static_cast<std::int8_t>(v);
        if (m[2] == u")")
            return true;
        rest = rest.sliced(end);
    }
    Fault(messages, QStringLiteral("出勤パターンの指定"), line,
          QStringLiteral("が多すぎます。1行あたり%1個以内にして下さい。").arg(10));
    return false;
}

void ParseHolidayLines(const QStringList& lines, std::vector<THolidayEntry>& entries, TDiagnosticSink& messages,
                       std::span<const std::uint32_t> counts)
{
    for (THolidayEntry& e : entries)
        ClearKind(e);
    TReplayableDiagnostics reported(messages);
    for (qsizetype i = 0; i < lines.size() && static_cast<std::size_t>(i) < entries.size(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        // A line equal to the one before it, which was read without a fault,
        // gives the same entry: a file of many equal lines is read at the
        // cost of comparing them. A faulty line is read again for its message.
        if (i > 0 && entries[index - 1].IsActive && lines[i] == lines[i - 1]) {
            entries[index] = entries[index - 1];
            continue;
        }
        reported.Clear();
        ParseLine(lines[i], entries[index], reported);
        if (index < counts.size() && counts[index] > 1)
            reported.Replay(counts[index] - 1);
    }
}
