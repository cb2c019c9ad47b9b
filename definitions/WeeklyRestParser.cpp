#include "WeeklyRestParser.h"
#include "QuotedMessage.h"

#include "LineOrder.h"
#include "WeekdayNames.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Matches \d\d\d\d/\d?\d/\d?\d at pos; advances pos past it. Greedy as the
// regular expression is: a month or day takes two digits when there are two.
bool MatchDateText(QStringView text, qsizetype& pos)
{
    qsizetype p = pos;
    for (int k = 0; k < 4; ++k, ++p)
        if (p >= text.size() || !IsDigit(text[p]))
            return false;
    for (int part = 0; part < 2; ++part) {
        if (p >= text.size() || text[p] != u'/')
            return false;
        ++p;
        if (p >= text.size() || !IsDigit(text[p]))
            return false;
        ++p;
        if (p < text.size() && IsDigit(text[p]))
            ++p;
    }
    pos = p;
    return true;
}

// One period at the start of rest, as the expression
// "^,(\d\d\d\d/\d?\d/\d?\d)-(\*|\d\d\d\d/\d?\d/\d?\d)" matches it: from and to
// are the two groups, end the length of the match. Matching by hand keeps a
// line of many periods linear: each period is looked at once.
bool MatchPeriod(QStringView rest, QStringView& from, QStringView& to, qsizetype& end)
{
    if (rest.isEmpty() || rest[0] != u',')
        return false;
    qsizetype pos = 1;
    if (!MatchDateText(rest, pos))
        return false;
    from = rest.sliced(1, pos - 1);
    if (pos >= rest.size() || rest[pos] != u'-')
        return false;
    const qsizetype toStart = ++pos;
    if (pos < rest.size() && rest[pos] == u'*')
        ++pos;
    else if (!MatchDateText(rest, pos))
        return false;
    to = rest.sliced(toStart, pos - toStart);
    end = pos;
    return true;
}

// Per weekday, the last entry of each period length in its chain, longest
// first: a new entry goes right behind the last entry at least as long as
// itself, so linking costs a logarithm of the chain instead of a walk.
using TLengthTails = std::map<int, int, std::greater<int>>;

const QString& ErrorLead()
{
    static const QString lead = QStringLiteral("休む曜日の記述");
    return lead;
}

// A date text of the short date format yyyy/m/d, within the supported years.
bool ParsePeriodDate(QStringView text, TDate& out)
{
    const qsizetype first = text.indexOf(u'/');
    const qsizetype second = text.lastIndexOf(u'/');
    const int year = text.left(first).toInt();
    TDate date{};
    if (!TryMakeDate(year, text.sliced(first + 1, second - first - 1).toInt(), text.sliced(second + 1).toInt(), date) ||
        year < FirstYear || year > LastYear)
        return false;
    out = date;
    return true;
}

void WriteEntry(TCalendarModel& model, TDate from, TDate to, int n)
{
    model.WeeklyEntries[static_cast<std::size_t>(model.WeeklyEntryCount)] =
        TDayofWeekEntry{from, to, static_cast<std::uint8_t>(n), -1};
}

void LinkEntry(TCalendarModel& model, int weekday, QStringView line, TDiagnosticSink& messages,
               TLengthTails& tails);

void ParseLine(QStringView line, TCalendarModel& model, TDiagnosticSink& messages,
               std::array<TLengthTails, 8>& tails)
{
    QStringView rest = line;
    int n = 0;
    if (!rest.isEmpty() && rest.at(0) >= u'1' && rest.at(0) <= u'4') {
        n = rest.at(0).unicode() - u'0';
        rest = rest.sliced(1);
    }
    const int weekday = static_cast<int>(WeekdayNames().indexOf(rest.left(3))) + 1; // 0: no name
    if (weekday == 0) {
        messages.Error(QuotedMessage(ErrorLead(), line.toString(),
                                     QStringLiteral("に誤りがあります。\r\n"
                                                    "Sun, Mon, Tue, Wed, Thu, Fri, Sat、又は2Satなどで始めて下さい。"
                                                    "また第n曜日として指定できるのは1-4です。")));
        return;
    }
    auto& head = model.WeekdayHeads[static_cast<std::size_t>(weekday)];
    if (rest.size() == 3) {
        if (n == 0) {
            if (head > 0)
                messages.Warning(QuotedMessage(QStringLiteral("第n曜日指定、期間指定がない曜日"), line.toString(),
                                               QStringLiteral("が現れました。既にあったこの曜日の指定を無視します。")));
            head = 0;
            tails[static_cast<std::size_t>(weekday)].clear();
        } else {
            WriteEntry(model, FirstDate, LastDate, n);
            LinkEntry(model, weekday, line, messages, tails[static_cast<std::size_t>(weekday)]);
        }
        return;
    }
    rest = rest.sliced(3);
    while (!rest.isEmpty()) {
        QStringView fromText;
        QStringView toText;
        qsizetype end = 0;
        if (!MatchPeriod(rest, fromText, toText, end)) {
            messages.Error(QuotedMessage(ErrorLead(), line.toString(), QStringLiteral("に誤りがあります。")));
            return;
        }
        TDate from{};
        if (!ParsePeriodDate(fromText, from)) {
            messages.Error(QuotedMessage(QStringLiteral("休む曜日の開始日"), line.toString(),
                                         QStringLiteral("が無効か、範囲を超えています。")));
            return;
        }
        TDate to = LastDate;
        if (toText != u"*" && (!ParsePeriodDate(toText, to) || to < from)) {
            messages.Error(QuotedMessage(QStringLiteral("休む曜日の終了日"), line.toString(),
                                         QStringLiteral("が無効か、範囲を超えているか、開始日より小さいです。")));
            return;
        }
        WriteEntry(model, from, to, n);
        LinkEntry(model, weekday, line, messages, tails[static_cast<std::size_t>(weekday)]);
        rest = rest.sliced(end);
    }
}

void WarnEveryWeek(QStringView line, TDiagnosticSink& messages)
{
    messages.Warning(QuotedMessage(QStringLiteral("第n曜日指定、期間指定がある曜日"), line.toString(),
                                   QStringLiteral("が現れましたが既にこの曜日は指定なしで定義されています。"
                                                  "指定を無視します。")));
}

void AdvanceWeeklyEntryCount(TCalendarModel& model)
{
    ++model.WeeklyEntryCount;
    if (static_cast<std::size_t>(model.WeeklyEntryCount) == model.WeeklyEntries.size())
        model.WeeklyEntries.resize(model.WeeklyEntries.size() + 10);
}

// LinkWeeklyEntry with the chain's length tails kept by the caller. A chain
// found without tails (linked before this parse) is indexed once.
void LinkEntry(TCalendarModel& model, int weekday, QStringView line, TDiagnosticSink& messages,
               TLengthTails& tails)
{
    auto& entries = model.WeeklyEntries;
    const int index = model.WeeklyEntryCount;
    auto& head = model.WeekdayHeads[static_cast<std::size_t>(weekday)];
    if (head == 0) {
        WarnEveryWeek(line, messages);
        return;
    }
    TDayofWeekEntry& entry = entries[static_cast<std::size_t>(index)];
    const int length = entry.EDate - entry.SDate;
    if (head == -1) {
        tails.clear();
        head = index;
    } else {
        if (tails.empty())
            for (int i = head; i != -1; i = entries[static_cast<std::size_t>(i)].Next)
                tails[entries[static_cast<std::size_t>(i)].EDate - entries[static_cast<std::size_t>(i)].SDate] = i;
        // The first length strictly shorter; the entry before it is the last at least as long.
        const auto shorter = tails.upper_bound(length);
        if (shorter == tails.begin()) {
            entry.Next = head;
            head = index;
        } else {
            auto& previous = entries[static_cast<std::size_t>(std::prev(shorter)->second)];
            entry.Next = previous.Next;
            previous.Next = index;
        }
    }
    tails[length] = index;
    AdvanceWeeklyEntryCount(model);
}

} // namespace

void LinkWeeklyEntry(TCalendarModel& model, int weekday, const QString& line, TDiagnosticSink& messages)
{
    auto& entries = model.WeeklyEntries;
    const int index = model.WeeklyEntryCount;
    auto& head = model.WeekdayHeads[static_cast<std::size_t>(weekday)];
    if (head == 0) {
        WarnEveryWeek(line, messages);
        return;
    }
    auto length = [&entries](int i) {
        const TDayofWeekEntry& e = entries[static_cast<std::size_t>(i)];
        return e.EDate - e.SDate;
    };
    const int newLength = length(index);
    if (head == -1) {
        head = index;
    } else if (length(head) < newLength) {
        entries[static_cast<std::size_t>(index)].Next = head;
        head = index;
    } else {
        // Behind every entry at least as long as the new one.
        int previous = head;
        int next = entries[static_cast<std::size_t>(previous)].Next;
        while (next != -1 && length(next) >= newLength) {
            previous = next;
            next = entries[static_cast<std::size_t>(next)].Next;
        }
        entries[static_cast<std::size_t>(index)].Next = next;
        entries[static_cast<std::size_t>(previous)].Next = index;
    }
    AdvanceWeeklyEntryCount(model);
}

void ParseWeeklyRestLines(QStringList& lines, TCalendarModel& model, TDiagnosticSink& messages,
                          const QCollator& collator)
{
    SortLines(lines, collator);
    std::array<TLengthTails, 8> tails; // indexed by weekday 1..7
    for (const QString& line : std::as_const(lines))
        ParseLine(line, model, messages, tails);
}

void ParseWeeklyRestLines(const TLinePack& lines, TCalendarModel& model, TDiagnosticSink& messages,
                          const QCollator& collator)
{
    std::vector<std::uint32_t> order(static_cast<std::size_t>(lines.Size()));
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    const TLineOrder lineOrder(collator);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return lineOrder.Compare(lines.At(a), lines.At(b)) < 0;
    });
    std::array<TLengthTails, 8> tails; // indexed by weekday 1..7
    for (const std::uint32_t i : order)
        for (std::uint32_t k = lines.Count(i); k > 0; --k)
            ParseLine(lines.At(i), model, messages, tails);
}
