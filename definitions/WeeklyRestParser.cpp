#include "WeeklyRestParser.h"
#include "WeekdayNames.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QRegularExpression& PeriodExpression()
{
    static const QRegularExpression re(QStringLiteral(R"(^,(\d\d\d\d/\d?\d/\d?\d)-(\*|\d\d\d\d/\d?\d/\d?\d))"));
    return re;
}

const QString& ErrorLead()
{
    static const QString lead = QStringLiteral("休む曜日の記述");
    return lead;
}

// A date text of the short date format yyyy/m/d, within the supported years.
bool ParsePeriodDate(const QString& text, TDate& out)
{
    const QStringList parts = text.split(u'/');
    const int year = parts[0].toInt();
    TDate date = 0;
    if (!TryMakeDate(year, parts[1].toInt(), parts[2].toInt(), date) || year < FirstYear || year > LastYear)
        return false;
    out = date;
    return true;
}

void WriteEntry(TCalendarModel& model, TDate from, TDate to, int n)
{
    model.WeeklyEntries[static_cast<std::size_t>(model.WeeklyEntryCount)] =
        TDayofWeekEntry{from, to, static_cast<std::uint8_t>(n), -1};
}

void ParseLine(const QString& line, TCalendarModel& model, TMessageBoxes& messages)
{
    QString rest = line;
    int n = 0;
    if (!rest.isEmpty() && rest.at(0) >= u'1' && rest.at(0) <= u'4') {
        n = rest.at(0).unicode() - u'0';
        rest.remove(0, 1);
    }
    const int weekday = static_cast<int>(WeekdayNames().indexOf(rest.left(3))) + 1; // 0: no name
    if (weekday == 0) {
        messages.Error(QuotedMessage(ErrorLead(), line,
                                     QStringLiteral("に誤りがあります。\r\n"
                                                    "Sun, Mon, Tue, Wed, Thu, Fri, Sat、又は2Satなどで始めて下さい。"
                                                    "また第n曜日として指定できるのは1-4です。")));
        return;
    }
    auto& head = model.WeekdayHeads[static_cast<std::size_t>(weekday)];
    if (rest.size() == 3) {
        if (n == 0) {
            if (head > 0)
                messages.Warning(QuotedMessage(QStringLiteral("第n曜日指定、期間指定がない曜日"), line,
                                               QStringLiteral("が現れました。既にあったこの曜日の指定を無視します。")));
            head = 0;
        } else {
            WriteEntry(model, FirstDate, LastDate, n);
            LinkWeeklyEntry(model, weekday, line, messages);
        }
        return;
    }
    rest.remove(0, 3);
    while (!rest.isEmpty()) {
        const QRegularExpressionMatch m = PeriodExpression().match(rest);
        if (!m.hasMatch()) {
            messages.Error(QuotedMessage(ErrorLead(), line, QStringLiteral("に誤りがあります。")));
            return;
        }
        TDate from = 0;
        if (!ParsePeriodDate(m.captured(1), from)) {
            messages.Error(QuotedMessage(QStringLiteral("休む曜日の開始日"), line,
                                         QStringLiteral("が無効か、範囲を超えています。")));
            return;
        }
        TDate to = LastDate;
        if (m.captured(2) != QStringLiteral("*") && (!ParsePeriodDate(m.captured(2), to) || to < from)) {
            messages.Error(QuotedMessage(QStringLiteral("休む曜日の終了日"), line,
                                         QStringLiteral("が無効か、範囲を超えているか、開始日より小さいです。")));
            return;
        }
        WriteEntry(model, from, to, n);
        LinkWeeklyEntry(model, weekday, line, messages);
        rest.remove(0, m.capturedEnd(2));
    }
}

} // namespace

void LinkWeeklyEntry(TCalendarModel& model, int weekday, const QString& line, TMessageBoxes& messages)
{
    auto& entries = model.WeeklyEntries;
    const int index = model.WeeklyEntryCount;
    auto& head = model.WeekdayHeads[static_cast<std::size_t>(weekday)];
    if (head == 0) {
        messages.Warning(QuotedMessage(QStringLiteral("第n曜日指定、期間指定がある曜日"), line,
                                       QStringLiteral("が現れましたが既にこの曜日は指定なしで定義されています。"
                                                      "指定を無視します。")));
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
    ++model.WeeklyEntryCount;
    if (static_cast<std::size_t>(model.WeeklyEntryCount) == entries.size())
        entries.resize(entries.size() + 10);
}

void ParseWeeklyRestLines(QStringList& lines, TCalendarModel& model, TMessageBoxes& messages,
                          const QCollator& collator)
{
    std::sort(lines.begin(), lines.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    for (const QString& line : std::as_const(lines))
        ParseLine(line, model, messages);
}
