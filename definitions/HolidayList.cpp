/*
 * Turns the lines of a holiday CSV into days sorted by date and a list of the lines that had to be
 * skipped. Reading a path only fetches the lines; all parsing happens in FromLines, so both entry
 * points behave alike. A first pass checks each line and collects days and problems, then sorting
 * the days brings equal dates together so that a second pass can drop repeats. The year getters
 * depend on that order.
 */
#include "HolidayList.h"
#include "CleanLineRuns.h"
#include "QuotedMessage.h"

#include "TextFile.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// A field without its surrounding blanks (full-width ones included) and
// without one pair of enclosing double quotes.
QString Field(QStringView text)
{
    QString field = text.trimmed().toString();
    // The size test keeps a field holding a single quote mark from counting as both the opening
    // and the closing one. Blanks inside the quotes go too, so a quoted blank becomes an empty
    // field.
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.mid(1, field.size() - 2).trimmed();
    return field;
}

QString LineMessage(int lineNumber, const QString& line, const QString& tail)
{
    return QuotedMessage(QString::number(lineNumber) + QStringLiteral("行目"), line, tail);
}

} // namespace

const QString& THolidayList::Header()
{
    static const QString header = QStringLiteral("国民の祝日・休日月日,国民の祝日・休日名称");
    return header;
}

THolidayList THolidayList::Read(const QString& path)
{
    return FromLines(ReadTextFile(path).Lines);
}

THolidayList THolidayList::FromLines(const QStringList& lines)
{
    // Checks the shape only: 2021/13/40 matches here and is turned down later by TryMakeDate.
    static const QRegularExpression date(QStringLiteral(R"(^(\d\d\d\d)/(\d?\d)/(\d?\d)$)"));
    THolidayList list;
    // Used by both passes. Stores the message with and without the line number, so a caller can
    // show either.
    const auto Skip = [&list](int lineNumber, const QString& line, const QString& tail) {
        list.m_problems.push_back({lineNumber, LineMessage(lineNumber, line, tail), QuotedMessage(QString(), line, tail)});
    };
    const auto AllEmpty = [](QStringList::const_iterator from, QStringList::const_iterator to) {
        return std::all_of(from, to, [](const QString& f) { return f.isEmpty(); });
    };
    bool first = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        QStringList fields;
        for (QStringView part : QStringView(line).split(u','))
            fields.append(Field(part));
        if (AllEmpty(fields.cbegin(), fields.cend()))
            continue; // a spreadsheet's empty row
        // At least two fields are needed, so "2021/6/1" without a comma is a problem while
        // "2021/6/1," is a day. The size test must stand first, as cbegin() + 2 would run past a
        // shorter list.
        const bool two = fields.size() >= 2 && AllEmpty(fields.cbegin() + 2, fields.cend());
        // A file saved twice with a byte-order mark holds a second one, read
        // as a U+FEFF before the header: the header all the same.
        QStringView head = fields.isEmpty() ? QStringView() : QStringView(fields[0]);
        while (head.startsWith(QChar(0xFEFF)))
            head = head.sliced(1).trimmed();
        // The exchange stands first so that the first non-blank line uses up the chance, whatever
        // it holds; a header further down is reported as a problem.
        if (std::exchange(first, false) && two && head.toString() + u',' + fields[1] == Header())
            continue;
        if (two)
            fields[1] = CleanedName(fields[1]).toString(); // as the rule lines' names are read
        const QRegularExpressionMatch m = two ? date.match(fields[0]) : QRegularExpressionMatch();
        if (!m.hasMatch()) {
            Skip(lineNumber, line, QStringLiteral("は祝日一覧の行ではありません。"));
            continue;
        }
        const int y = m.capturedView(1).toInt();
        TDate day{};
        if (!TryMakeDate(y, m.capturedView(2).toInt(), m.capturedView(3).toInt(), day)) {
            Skip(lineNumber, line, QStringLiteral("の日付が無効です。"));
            continue;
        }
        // The :: is needed: inside the class the plain names mean the member functions.
        if (y < ::FirstYear || y > ::LastYear) {
            Skip(lineNumber, line, QStringLiteral("の日付が範囲を超えています。"));
            continue;
        }
        list.m_days.push_back({day, fields[1].isEmpty() ? QStringLiteral("休日") : fields[1], lineNumber});
    }
    // Date order; of two lines with one date the first is kept and the other reported.
    std::stable_sort(list.m_days.begin(), list.m_days.end(),
                     [](const THolidayListDay& a, const THolidayListDay& b) { return a.Date < b.Date; });
    std::vector<THolidayListDay> days;
    days.reserve(list.m_days.size());
    for (THolidayListDay& day : list.m_days) {
        if (!days.empty() && days.back().Date == day.Date) {
            Skip(day.LineNumber, lines[day.LineNumber - 1].trimmed(),
                 QStringLiteral("の日付は%1行目と重なっています。").arg(days.back().LineNumber));
            continue;
        }
        days.push_back(std::move(day));
    }
    list.m_days = std::move(days);
    // Repeated dates were reported after the faulty lines and in date order, so file order has to
    // be restored.
    std::stable_sort(list.m_problems.begin(), list.m_problems.end(),
                     [](const THolidayListProblem& a, const THolidayListProblem& b) {
                         return a.LineNumber < b.LineNumber;
                     });
    return list;
}

int THolidayList::FirstYear() const
{
    // Relies on the date order FromLines leaves; front() of an empty list is undefined, so IsEmpty
    // must be asked first.
    return YearOf(m_days.front().Date);
}

int THolidayList::LastYear() const
{
    return YearOf(m_days.back().Date);
}
