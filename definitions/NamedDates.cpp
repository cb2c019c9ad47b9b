#include "NamedDates.h"
#include "QuotedMessage.h"

#include "CleanLineRuns.h"
#include "LineOrder.h"
#include "QDateSerial.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// year/month/day as a calendar date: year 1-9999, a real day of that month.
std::optional<TDate> ConvertDate(long long year, QStringView monthDay)
{
    const qsizetype second = monthDay.lastIndexOf(u'/');
    const int month = monthDay.mid(1, second - 1).toInt();
    const int day = monthDay.mid(second + 1).toInt();
    TDate date{};
    if (year < 1 || year > 9999 || !TryMakeDate(static_cast<int>(year), month, day, date))
        return std::nullopt;
    return date;
}

// The name of an entry line without a copy: the text before the first comma,
// empty for a line without a comma.
QStringView NameView(const QString& line)
{
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QStringView() : QStringView(line).left(comma);
}

// ^((\d\d\d\d)|\*|\*\+(\d+)|@)(/\d?\d/\d?\d)$ matched by hand, with \d an ASCII
// digit and "$" the end of the text or the place before one final line feed,
// as the regular expression matched: Year is group 2, Increment group 3,
// MonthDay group 4; Star tells the bare "*" (a match with none of these three
// is "@"). A match of an expression allocates nothing.
struct TDateSpecParts {
    QStringView Year;
    QStringView Increment;
    QStringView MonthDay;
    bool Star = false;
};

bool IsAsciiDigit(QStringView text, qsizetype i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

// "/" then one or two digits, from p; p moves past them.
bool SlashAndDigits(QStringView text, qsizetype& p)
{
    if (p >= text.size() || text[p] != u'/' || !IsAsciiDigit(text, p + 1))
        return false;
    p += IsAsciiDigit(text, p + 2) ? 3 : 2;
    return true;
}

bool MatchDateSpec(QStringView text, TDateSpecParts& parts)
{
    parts = {};
    qsizetype p = 0;
    if (IsAsciiDigit(text, 0) && IsAsciiDigit(text, 1) && IsAsciiDigit(text, 2) && IsAsciiDigit(text, 3)) {
        parts.Year = text.first(4);
        p = 4;
    } else if (text.startsWith(u"*+")) {
        // "*" alone cannot match here: a "/" would have to follow it.
        p = 2;
        while (IsAsciiDigit(text, p))
            ++p;
        if (p == 2)
            return false;
        parts.Increment = text.sliced(2, p - 2);
    } else if (text.startsWith(u'*')) {
        parts.Star = true;
        p = 1;
    } else if (text.startsWith(u'@')) {
        p = 1;
    } else {
        return false;
    }
    const qsizetype monthDay = p;
    // Each \d?\d is followed by a "/" or the end, never a digit: taking two
    // digits where there are two is the only way to match.
    if (!SlashAndDigits(text, p) || !SlashAndDigits(text, p))
        return false;
    if (p != text.size() && !(p + 1 == text.size() && text[p] == u'\n'))
        return false;
    parts.MonthDay = text.sliced(monthDay, p - monthDay);
    return true;
}

// A message quoting an expression's label: QuotedMessage builds it in one
// allocation, and the texts around it are literals.
void Fault(TDiagnosticSink& messages, const QString& lead, const QString& label, const QString& tail)
{
    messages.Error(QuotedMessage(lead, label, tail));
}

} // namespace

TNamedDates::TNamedDates(const TClock& clock, const QCollator& collator)
    : m_clock(clock)
    , m_collator(collator.locale())
    , m_currentYear(clock.Today().year())
{
    // The same settings, not a copy: copying a collator opens the
    // collation of its locale at once (ICU, about 370,000 instructions),
    // which a run that never sorts names (a count of two written dates)
    // should not pay for; a new one opens it at its first comparison.
    m_collator.setCaseSensitivity(collator.caseSensitivity());
    m_collator.setNumericMode(collator.numericMode());
    m_collator.setIgnorePunctuation(collator.ignorePunctuation());
}

const QString& TNamedDates::TodayLine()
{
    static const QString line = QStringLiteral("今日,Today");
    return line;
}

TDate TNamedDates::Today() const
{
    return SerialFromQDate(m_clock.Today());
}

QString TNamedDates::NameOf(const QString& line)
{
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QString() : line.left(comma);
}

QString TNamedDates::ExpressionOf(const QString& line)
{
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QString() : line.mid(comma + 1);
}

std::optional<TDate> TNamedDates::EvaluateDateSpec(const QString& expression, const QString& label,
                                                   TDiagnosticSink& messages) const
{
    TDateSpecParts m;
    if (!MatchDateSpec(expression, m)) {
        Fault(messages, QStringLiteral("日付の記述"), label, QStringLiteral("に誤りがあります。"));
        return std::nullopt;
    }
    const QStringView monthDay = m.MonthDay;
    if (!m.Year.isEmpty()) {
        const int year = m.Year.toInt();
        const auto date = ConvertDate(year, monthDay);
        if (!date) {
            Fault(messages, QString(), label, QStringLiteral("は日付に変換できません。(1)"));
            return std::nullopt;
        }
        if (year < FirstYear || year > LastYear) {
            Fault(messages, QStringLiteral("日付の年"), label, QStringLiteral("が範囲を超えています。"));
            return std::nullopt;
        }
        return date;
    }
    if (m.Star) {
        const auto date = ConvertDate(m_currentYear, monthDay);
        if (!date)
            Fault(messages, QString(), label, QStringLiteral("は日付に変換できません。(2)"));
        return date;
    }
    if (!m.Increment.isEmpty()) {
        bool fits = false;
        const long long n = m.Increment.toLongLong(&fits);
        // An increment that does not fit 32 bits exceeds the range. One that
        // fits is added in 64 bits (no wrap) and the sum converted: a year past
        // 9999 gives the conversion message, as any other such year does.
        if (!fits || n > std::numeric_limits<int>::max()) {
            Fault(messages, QStringLiteral("日付の増加年"), label, QStringLiteral("は範囲を超えます。"));
            return std::nullopt;
        }
        const long long year = m_currentYear + n;
        const auto date = ConvertDate(year, monthDay);
        if (!date) {
            Fault(messages, QString(), label, QStringLiteral("は日付に変換できません。(3)"));
            return std::nullopt;
        }
        if (year > LastYear) {
            Fault(messages, QStringLiteral("日付の増加年"), label, QStringLiteral("は範囲を超えます。"));
            return std::nullopt;
        }
        return date;
    }
    // "@": this year's day if it is today or later, otherwise next year's.
    const auto thisYear = ConvertDate(m_currentYear, monthDay);
    if (!thisYear) {
        Fault(messages, QString(), label, QStringLiteral("は日付に変換できません。(4)"));
        return std::nullopt;
    }
    if (Today() <= *thisYear)
        return thisYear;
    const auto nextYear = ConvertDate(m_currentYear + 1, monthDay);
    if (!nextYear)
        Fault(messages, QString(), label, QStringLiteral("は日付に変換できません。(5)"));
    return nextYear;
}

void TNamedDates::SortNamedDateLines(QStringList& list, const QString& todayLine) const
{
    // Equal lines are sorted once: the collation, far slower than a hash, then
    // runs over the distinct lines only. Equal lines are interchangeable, so
    // the result is the one sorting every line would give.
    QHash<QString, qsizetype> countOf;
    QStringList distinct;
    for (QString& line : list) {
        auto it = countOf.find(line);
        if (it == countOf.end()) {
            countOf.insert(line, 1);
            distinct.append(std::move(line));
        } else {
            ++*it;
        }
    }
    // "今日,Today" goes first, the rest by the collation.
    const bool hasToday = distinct.removeOne(todayLine);
    SortLines(distinct, m_collator);
    if (hasToday)
        distinct.prepend(todayLine);
    qsizetype out = 0;
    for (const QString& line : std::as_const(distinct))
        for (qsizetype k = countOf.value(line); k > 0; --k)
            list[out++] = line;
}

void TNamedDates::LoadNamedDates(TDiagnosticSink& messages)
{
    QStringList& list = NamedDateList;
    CleanLines(list);
    const QString& todayLine = TodayLine();
    SortNamedDateLines(list, todayLine);
    if (list.isEmpty() || !list.first().startsWith(QStringLiteral("今日,")))
        list.prepend(todayLine);
    else
        list.first() = todayLine;

    // Neighbours with the same name: every later one is reported and dropped.
    // The kept entries move down in one pass, so many duplicates cost no more
    // than many distinct lines.
    qsizetype kept = 0;
    QString lastDropped;
    QString lastMessage;
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (NameView(list[kept]) == NameView(list[i])) {
            if (lastMessage.isEmpty() || list[i] != lastDropped) {
                lastDropped = list[i];
                lastMessage = QuotedMessage(QStringLiteral("日付の名前"), list[i],
                                            QStringLiteral("が重複しています。スキップします。"));
            }
            messages.Error(lastMessage);
            continue;
        }
        ++kept;
        if (kept != i)
            list[kept] = std::move(list[i]);
    }
    list.resize(kept + 1);

    ResolvedDates.assign(static_cast<std::size_t>(list.size()), std::nullopt);
    ResolvedDates[0] = Today();
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (!NameView(list[i]).isEmpty())
            ResolvedDates[static_cast<std::size_t>(i)] = EvaluateDateSpec(ExpressionOf(list[i]), list[i], messages);
    }
}

TNamedDates::TLookup TNamedDates::Lookup(const QString& name) const
{
    TLookup found;
    found.Index = IndexOfName(name);
    if (found.Index < 0) {
        found.Reason = QStringLiteral("日付が定義されていません。追加して下さい。");
        return found;
    }
    found.Date = ResolvedDates[static_cast<std::size_t>(found.Index)];
    if (!found.Date)
        found.Reason = QStringLiteral("日付の定義 \"") + NamedDateList[found.Index] + QStringLiteral("\" に誤りがあります。");
    return found;
}

int TNamedDates::IndexOfNameIn(const QStringList& list, const QString& name)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& line = list[i];
        if (line.contains(u',') && NameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
