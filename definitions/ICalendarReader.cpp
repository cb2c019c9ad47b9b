/*
 * Turns the bytes of an iCalendar file into a list of all-day events, with recurring ones spread
 * out into single occurrences. ReadICalendar first decodes and unfolds the lines, then walks them
 * with a stack of open components and gathers raw events, and last turns those into dated events
 * through ParseRule and Expand. Days replaced by a RECURRENCE-ID are gathered over the whole file
 * before the first event is expanded, because an override may stand before or after its series. A
 * broken structure or an unreadable rule ends the reading with an error, while an event that
 * merely doesn't fit is passed over with a note. One occurrence count runs through the whole file
 * and limits how far a rule may expand.
 */
#include "ICalendarReader.h"

#include "TextFile.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// One content line: NAME;PARAM=VALUE;...:VALUE, the name and the parameter
// names in upper case.
struct TProperty {
    QString Name;
    QList<std::pair<QString, QString>> Params;
    QString Value;
    int Line = 0;

    QString Param(const QString& name) const
    {
        for (const auto& [key, value] : Params)
            if (key == name)
                return value;
        return QString();
    }
};

// A VEVENT as gathered from its lines, before its dates are parsed. The optional members tell a
// property that is absent from one whose value is empty.
struct TRawEvent {
    int Line = 0;
    std::optional<TProperty> Start;
    std::optional<TProperty> End;
    std::optional<TProperty> Duration;
    std::optional<TProperty> Rule;
    std::optional<TProperty> RecurrenceId;
    // A list of properties, as EXDATE may be repeated and one line may itself hold several dates
    // separated by commas.
    std::vector<TProperty> ExDates;
    QString Summary;
    QStringList Categories;
    // Links a RECURRENCE-ID event to its series: both carry the same Uid.
    QString Uid;
    bool Cancelled = false;
    bool AllDay = false; // X-MICROSOFT-CDO-ALLDAYEVENT:TRUE
};

// At most 60 UTF-16 units and "…"; a pair of surrogates is never cut in two.
QString Shortened(const QString& text)
{
    constexpr qsizetype kMax = 60;
    if (text.size() <= kMax)
        return text;
    return text.left(text.at(kMax - 1).isHighSurrogate() ? kMax - 1 : kMax) + QStringLiteral("…");
}

// \\ \; \, \n \N as RFC 5545 escapes them in TEXT values.
QString Unescaped(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and stays as it is. Example: a\,b\nc
        // becomes "a,b c".
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            out += (n == u'n' || n == u'N') ? QChar(u' ') : n; // a rule line holds no line break
            continue;
        }
        out += c;
    }
    return out;
}

// A TEXT list split at the commas that are not escaped, each part unescaped.
QStringList UnescapedList(QStringView value)
{
    // The split works on the escaped text and unescapes afterwards; the other way round, an
    // escaped comma would look like a separator. Example: A\,B, C gives "A,B" and "C".
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == u'\\') {
            ++i;
            continue;
        }
        // The end of the value closes a part just as a comma does, which is why the loop runs up
        // to and including size().
        if (i == value.size() || value[i] == u',') {
            const QString part = Unescaped(value.mid(start, i - start)).trimmed();
            if (!part.isEmpty())
                parts.append(part);
            start = i + 1;
        }
    }
    return parts;
}

// Splits from left to right: name, parameters, then all that follows the colon.
// DTSTART;VALUE=DATE:20240101 gives the name DTSTART, the parameter VALUE with DATE, and the value
// 20240101. Params is appended to, so p must come in fresh, and after false it may be half filled.
bool ParseContentLine(const QString& text, TProperty& p)
{
    qsizetype i = 0;
    // isLetterOrNumber also accepts letters outside ASCII, so the bound of 0x80 is needed to end
    // the name at such a character.
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'-') && text[i].unicode() < 0x80)
        ++i;
    if (i == 0 || i == text.size())
        return false;
    p.Name = text.left(i).toUpper();
    while (i < text.size() && text[i] == u';') {
        const qsizetype eq = text.indexOf(u'=', i + 1);
        if (eq < 0)
            return false;
        const QString key = text.mid(i + 1, eq - i - 1).toUpper();
        qsizetype j = eq + 1;
        QString value;
        // Values, comma-separated, each plain or in double quotes (which may hold ; and :).
        for (;;) {
            // A quoted piece is taken up to its closing quote without looking at what is inside,
            // so a colon in it doesn't end the parameters. The quotes themselves are dropped.
            if (j < text.size() && text[j] == u'"') {
                const qsizetype close = text.indexOf(u'"', j + 1);
                if (close < 0)
                    return false;
                value += text.mid(j + 1, close - j - 1);
                j = close + 1;
            } else {
                const qsizetype begin = j;
                while (j < text.size() && text[j] != u';' && text[j] != u':' && text[j] != u',')
                    ++j;
                value += text.mid(begin, j - begin);
            }
            if (j < text.size() && text[j] == u',') {
                value += u',';
                ++j;
                continue;
            }
            break;
        }
        p.Params.append({key, value});
        i = j;
    }
    // Besides a missing colon, this refuses text that directly follows a closing quote, since the
    // loop above stops at it.
    if (i >= text.size() || text[i] != u':')
        return false;
    p.Value = text.mid(i + 1);
    return true;
}

// A DATE (yyyymmdd) or DATE-TIME (yyyymmddThhmmss[Z]) value: the date, and
// whether it had a time and whether that time was midnight.
bool ParseDateValue(QStringView value, TDate& date, bool& timed, bool& midnight)
{
    // The time is optional as a whole. A trailing Z is accepted but converts nothing: the date is
    // the one written. 20240229T000000Z gives 29 February 2024 with timed and midnight both true.
    static const QRegularExpression form(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})(?:T(\d{2})(\d{2})(\d{2})Z?)?$)"));
    const QRegularExpressionMatch m = form.match(value.trimmed());
    if (!m.hasMatch())
        return false;
    if (!TryMakeDate(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt(), date))
        return false;
    timed = m.capturedLength(4) > 0;
    // A plain date counts as midnight too, so midnight alone doesn't tell whether there was a
    // time; callers look at timed as well.
    midnight = !timed || (m.capturedView(4).toInt() == 0 && m.capturedView(5).toInt() == 0 &&
                          m.capturedView(6).toInt() == 0);
    return true;
}

// --- Recurrence rules ---

struct TByDay {
    int Ordinal = 0; // 0: every such weekday; n > 0 the nth, n < 0 the nth from the end
    int Weekday = 1; // 1 = Sunday .. 7 = Saturday
};

// A parsed RRULE. An empty list means that the part was not given and restricts nothing.
struct TRule {
    enum class TFreq { Daily, Weekly, Monthly, Yearly } Freq = TFreq::Daily;
    int Interval = 1;
    // -1 means no COUNT. DTSTART counts as the first occurrence.
    int Count = -1;
    std::optional<TDate> Until;
    std::vector<TByDay> ByDay;
    std::vector<int> ByMonth;
    std::vector<int> ByMonthDay;
    int WeekStart = 2; // Monday
};

// Gives 1 for SU to 7 for SA, the numbering that TByDay and WeekStart use, and 0 for an unknown
// code, which both uses in ParseRule turn into an error. The code must be in upper case.
int WeekdayCode(QStringView code)
{
    static const char16_t* const kCodes[] = {u"SU", u"MO", u"TU", u"WE", u"TH", u"FR", u"SA"};
    for (int i = 0; i < 7; ++i)
        if (code == QStringView(kCodes[i]))
            return i + 1;
    return 0;
}

// Reads the parts in whatever order they come and fills rule as it goes. A part it doesn't know
// fails the whole rule, because expanding without it would give different days. why is set on each
// failure and becomes part of the user's message.
bool ParseRule(const QString& text, TRule& rule, QString& why)
{
    bool freq = false;
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        const QString key = part.left(eq).toUpper().trimmed();
        const QString value = part.mid(eq + 1).toUpper().trimmed();
        bool ok = true;
        // Without "=", eq is -1 and both key and value hold the whole part; this test must come
        // first so that a bare "FREQ" is not taken for a key.
        if (eq < 0) {
            ok = false;
        } else if (key == u"FREQ") {
            freq = true;
            if (value == u"DAILY")
                rule.Freq = TRule::TFreq::Daily;
            else if (value == u"WEEKLY")
                rule.Freq = TRule::TFreq::Weekly;
            else if (value == u"MONTHLY")
                rule.Freq = TRule::TFreq::Monthly;
            else if (value == u"YEARLY")
                rule.Freq = TRule::TFreq::Yearly;
            else
                ok = false;
        } else if (key == u"INTERVAL") {
            rule.Interval = value.toInt(&ok);
            // At least 1, since with 0 Expand would look at the same period over and over and
            // never move on.
            ok = ok && rule.Interval >= 1 && rule.Interval <= 10000;
        } else if (key == u"COUNT") {
            rule.Count = value.toInt(&ok);
            ok = ok && rule.Count >= 1;
        } else if (key == u"UNTIL") {
            TDate until{};
            bool timed = false;
            bool midnight = false;
            // A time in UNTIL is dropped, and Expand still includes the day itself:
            // 20241231T090000Z allows an occurrence on 31 December.
            ok = ParseDateValue(value, until, timed, midnight);
            rule.Until = until;
        } else if (key == u"WKST") {
            rule.WeekStart = WeekdayCode(value);
            ok = rule.WeekStart != 0;
        } else if (key == u"BYDAY") {
            for (const QString& item : value.split(u',')) {
                // An optional signed number and two letters: 2MO is ordinal 2 and weekday 2, -1FR
                // is -1 and 6, TU is 0 and 3. Empty items are not skipped by the split, so "MO,"
                // is refused here.
                static const QRegularExpression form(QStringLiteral(R"(^([+-]?\d{1,2})?([A-Z]{2})$)"));
                const QRegularExpressionMatch m = form.match(item.trimmed());
                const int weekday = m.hasMatch() ? WeekdayCode(m.capturedView(2)) : 0;
                const int ordinal = m.capturedLength(1) ? m.capturedView(1).toInt() : 0;
                if (weekday == 0 || ordinal < -53 || ordinal > 53) {
                    ok = false;
                    break;
                }
                rule.ByDay.push_back({ordinal, weekday});
            }
        } else if (key == u"BYMONTH" || key == u"BYMONTHDAY") {
            std::vector<int>& list = key == u"BYMONTH" ? rule.ByMonth : rule.ByMonthDay;
            for (const QString& item : value.split(u',')) {
                const int n = item.trimmed().toInt(&ok);
                // Negative month days count from the end of the month; 0 names no day and is
                // refused.
                ok = ok && (key == u"BYMONTH" ? n >= 1 && n <= 12 : n != 0 && n >= -31 && n <= 31);
                if (!ok)
                    break;
                list.push_back(n);
            }
        } else {
            why = QStringLiteral("%1 には対応していません").arg(key);
            return false;
        }
        if (!ok) {
            why = QStringLiteral("%1 が読めません").arg(part);
            return false;
        }
    }
    // TRule starts out as Daily, so a missing FREQ has to be noticed here or the rule would
    // silently repeat each day.
    if (!freq) {
        why = QStringLiteral("FREQ がありません（DAILY、WEEKLY、MONTHLY、YEARLY に対応しています）");
        return false;
    }
    // Checked after the loop because BYDAY may stand before FREQ in the text.
    const bool ordinals = std::any_of(rule.ByDay.begin(), rule.ByDay.end(), [](const TByDay& b) { return b.Ordinal != 0; });
    if (ordinals && (rule.Freq == TRule::TFreq::Daily || rule.Freq == TRule::TFreq::Weekly)) {
        why = QStringLiteral("DAILY と WEEKLY の BYDAY に番号は付けられません");
        return false;
    }
    return true;
}

// False when ByDay is empty, so callers test for that first: an empty list is meant to allow all
// weekdays.
bool HasWeekday(const TRule& rule, TDate d)
{
    const int w = WeekdayNumber(WeekdayOf(d));
    return std::any_of(rule.ByDay.begin(), rule.ByDay.end(), [w](const TByDay& b) { return b.Weekday == w; });
}

// The days of a month (or of a whole year, yearScope) that BYDAY picks.
void DaysByWeekday(const TRule& rule, TDate first, TDate last, std::vector<TDate>& out)
{
    for (const TByDay& b : rule.ByDay) {
        std::vector<TDate> all;
        for (TDate d = first; d <= last; ++d)
            if (WeekdayNumber(WeekdayOf(d)) == b.Weekday)
                all.push_back(d);
        // An ordinal beyond the matching days adds nothing. In January 2024 the Fridays are 5, 12,
        // 19 and 26: -1FR takes index 4 - 1 = 3, the 26th, and 5FR has no day.
        if (b.Ordinal == 0)
            out.insert(out.end(), all.begin(), all.end());
        else if (b.Ordinal > 0 && b.Ordinal <= static_cast<int>(all.size()))
            out.push_back(all[static_cast<std::size_t>(b.Ordinal - 1)]);
        else if (b.Ordinal < 0 && -b.Ordinal <= static_cast<int>(all.size()))
            out.push_back(all[all.size() - static_cast<std::size_t>(-b.Ordinal)]);
    }
}

// The candidate days of one month of a MONTHLY or YEARLY rule.
void MonthCandidates(const TRule& rule, int year, int month, int startDay, std::vector<TDate>& out)
{
    if (year < FirstYear || year > LastYear)
        return;
    const int days = DaysInMonth(year, month);
    // BYMONTHDAY picks the days and BYDAY then only filters them: 13 with FR yields the months in
    // which the 13th is a Friday, such as September 2024.
    if (!rule.ByMonthDay.empty()) {
        for (const int md : rule.ByMonthDay) {
            // In a month of 30 days -1 gives 30 + 1 - 1 = 30, while -31 gives 0 and is skipped.
            const int day = md > 0 ? md : days + 1 + md;
            if (day < 1 || day > days)
                continue;
            const TDate d = SerialFromYmd(year, month, day);
            if (rule.ByDay.empty() || HasWeekday(rule, d))
                out.push_back(d);
        }
        return;
    }
    if (!rule.ByDay.empty()) {
        DaysByWeekday(rule, SerialFromYmd(year, month, 1), SerialFromYmd(year, month, days), out);
        return;
    }
    // A month too short for DTSTART's day gets no occurrence; the day isn't moved. A monthly event
    // from 31 January skips April.
    if (startDay <= days)
        out.push_back(SerialFromYmd(year, month, startDay));
}

bool InMonths(const TRule& rule, TDate d)
{
    return rule.ByMonth.empty() ||
           std::find(rule.ByMonth.begin(), rule.ByMonth.end(), YmdFromSerial(d).Month) != rule.ByMonth.end();
}

// The start days of every occurrence, DTSTART first, within FirstDate ..
// LastDate; false with why when there would be more than limit.
bool Expand(const TRule& rule, TDate start, int limit, std::vector<TDate>& starts, QString& why)
{
    const TYmd s = YmdFromSerial(start);
    // The last day allowed, itself included. LastDate bounds a rule that has neither UNTIL nor
    // COUNT.
    const TDate end = rule.Until ? std::min(*rule.Until, LastDate) : LastDate;
    // DTSTART goes in without being tested against the rule, and so it uses up one of COUNT even
    // when the rule wouldn't pick it.
    starts.push_back(start);
    int idle = 0; // periods in a row without a day (a rule that never matches ends)
    // Period k is computed from DTSTART and not from the period before, so a month without a
    // matching day doesn't shift the later ones.
    for (long long k = 0;; ++k) {
        std::vector<TDate> candidates;
        TDate periodStart{};
        switch (rule.Freq) {
        case TRule::TFreq::Daily: {
            // Computed in 64 bits and compared with LastDate before it is narrowed to the 32 bits
            // of a TDate.
            const long long serial = start.Serial() + k * rule.Interval;
            if (serial > LastDate.Serial())
                return true;
            periodStart = TDate{static_cast<std::int32_t>(serial)};
            if (InMonths(rule, periodStart) && (rule.ByDay.empty() || HasWeekday(rule, periodStart)) &&
                (rule.ByMonthDay.empty() ||
                 std::any_of(rule.ByMonthDay.begin(), rule.ByMonthDay.end(), [&](int md) {
                     const TYmd y = YmdFromSerial(periodStart);
                     return md > 0 ? y.Day == md : y.Day == DaysInMonth(y.Year, y.Month) + 1 + md;
                 })))
                candidates.push_back(periodStart);
            break;
        }
        case TRule::TFreq::Weekly: {
            // Days from the start of the week to DTSTART, so that INTERVAL counts whole weeks.
            // With weeks from Monday (2), a Wednesday (4) goes back 2 days and a Sunday (1) goes
            // back (1 - 2 + 7) % 7 = 6.
            const int back = (WeekdayNumber(WeekdayOf(start)) - rule.WeekStart + 7) % 7;
            const long long serial = start.Serial() - back + k * 7 * rule.Interval;
            if (serial > LastDate.Serial())
                return true;
            periodStart = TDate{static_cast<std::int32_t>(serial)};
            for (int i = 0; i < 7; ++i) {
                const TDate d = periodStart + i;
                // The first and last weeks can reach over the ends of the calendar's range.
                if (d < FirstDate || d > LastDate)
                    continue;
                // Without BYDAY the rule repeats on DTSTART's own weekday.
                const bool day = rule.ByDay.empty() ? WeekdayOf(d) == WeekdayOf(start) : HasWeekday(rule, d);
                if (day && InMonths(rule, d))
                    candidates.push_back(d);
            }
            break;
        }
        case TRule::TFreq::Monthly: {
            // Months numbered in one row, so the year carries over by itself. November 2024 is
            // 2024 * 12 + 10 = 24298; three months on, 24301 / 12 is 2025 with remainder 1,
            // February 2025.
            const long long index = static_cast<long long>(s.Year) * 12 + (s.Month - 1) + k * rule.Interval;
            const int year = static_cast<int>(index / 12);
            const int month = static_cast<int>(index % 12) + 1;
            if (year > LastYear)
                return true;
            periodStart = SerialFromYmd(year, month, 1);
            if (rule.ByMonth.empty() || std::find(rule.ByMonth.begin(), rule.ByMonth.end(), month) != rule.ByMonth.end())
                MonthCandidates(rule, year, month, s.Day, candidates);
            break;
        }
        case TRule::TFreq::Yearly: {
            const long long yearLong = s.Year + k * rule.Interval;
            if (yearLong > LastYear)
                return true;
            const int year = static_cast<int>(yearLong);
            periodStart = SerialFromYmd(year, 1, 1);
            // The order of these cases decides what a BYDAY ordinal counts within: with BYMONTH,
            // 2MO is the second Monday of those months, but with BYDAY alone it is the second
            // Monday of the year. With none of the lists, DTSTART's month and day repeat, so 29
            // February comes in leap years.
            if (!rule.ByMonth.empty()) {
                for (const int month : rule.ByMonth)
                    MonthCandidates(rule, year, month, s.Day, candidates);
            } else if (!rule.ByMonthDay.empty()) {
                for (int month = 1; month <= 12; ++month)
                    MonthCandidates(rule, year, month, s.Day, candidates);
            } else if (!rule.ByDay.empty()) {
                DaysByWeekday(rule, periodStart, SerialFromYmd(year, 12, 31), candidates);
            } else {
                MonthCandidates(rule, year, s.Month, s.Day, candidates);
            }
            break;
        }
        }
        // Needed besides the test of each day below, which never runs for a period without
        // candidates.
        if (periodStart > end)
            return true;
        // Candidates come in the order of the rule's lists and may repeat: BYMONTHDAY=31,-1 gives
        // 31 January twice. COUNT and the early returns below rely on distinct days in rising
        // order.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        bool any = false;
        for (const TDate d : candidates) {
            // The first period usually begins before DTSTART, and DTSTART itself is already in
            // starts.
            if (d <= start)
                continue;
            // Stands before the test of limit, so a rule that is finished with exactly limit days
            // is not refused.
            if (d > end || (rule.Count > 0 && static_cast<int>(starts.size()) >= rule.Count))
                return true;
            if (static_cast<int>(starts.size()) >= limit) {
                why = QStringLiteral("繰り返しが多すぎます（ファイル全体で %1 回まで）").arg(MaxICalendarOccurrences);
                return false;
            }
            starts.push_back(d);
            any = true;
        }
        idle = any ? 0 : idle + 1;
        if (rule.Count > 0 && static_cast<int>(starts.size()) >= rule.Count)
            return true;
        if (idle > 2000 && periodStart > start + 366 * 8) // no day in years of periods: none will come
            return true;
    }
}

// The common beginning of the notes and of the rule error: the event's line and its shortened
// summary.
QString EventLabel(const TRawEvent& e)
{
    return QStringLiteral("%1 行目の予定「%2」")
        .arg(e.Line)
        .arg(e.Summary.isEmpty() ? QStringLiteral("（名前なし）") : Shortened(e.Summary));
}

} // namespace

// Gathers all raw events first, then their overridden days, and then expands them in file order.
// content is meant to be used only when this returns true.
bool ReadICalendar(QByteArrayView bytes, TICalendarContent& content, QString& error)
{
    content = {};
    if (bytes.size() > MaxICalendarSize) {
        error = QStringLiteral("iCalendar のファイルとして大きすぎます（%1 MB まで）。").arg(MaxICalendarSize / (1024 * 1024));
        return false;
    }
    const TTextFileContent text = DecodeTextFile(bytes.toByteArray());
    // Unfolded lines, each with the number of its first physical line.
    struct TLogical {
        QString Text;
        int Line;
    };
    std::vector<TLogical> lines;
    for (qsizetype i = 0; i < text.Lines.size(); ++i) {
        const QString& line = text.Lines[i];
        for (const QChar c : line) {
            // A tab passes because it can begin a continuation line.
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F) {
                error = QStringLiteral("iCalendar のファイルではありません（%1 行目に制御文字があります）。").arg(i + 1);
                return false;
            }
        }
        // Just one blank is removed, so further ones belong to the text: "SUMMARY:Day" followed by
        // "  off" gives "SUMMARY:Day off". This comes before the test for blank lines, since a
        // line of blanks is a continuation too.
        if (!line.isEmpty() && (line[0] == u' ' || line[0] == u'\t') && !lines.empty()) {
            lines.back().Text += QStringView(line).mid(1);
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        lines.push_back({line, static_cast<int>(i) + 1});
    }
    if (lines.empty() || lines.front().Text.trimmed().compare(u"BEGIN:VCALENDAR", Qt::CaseInsensitive) != 0) {
        error = QStringLiteral("iCalendar のファイルではありません（最初の行が BEGIN:VCALENDAR ではありません）。");
        return false;
    }

    std::vector<TRawEvent> raw;
    // The components now open, outermost first. stackLines runs in parallel and holds the line of
    // each BEGIN for the error messages; the two must be pushed and popped together.
    QStringList stack;
    QList<int> stackLines;
    for (const TLogical& logical : lines) {
        TProperty p;
        if (!ParseContentLine(logical.Text, p)) {
            error = QStringLiteral("%1 行目が iCalendar の行になっていません: \"%2\"").arg(logical.Line).arg(Shortened(logical.Text));
            return false;
        }
        p.Line = logical.Line;
        if (p.Name == u"BEGIN") {
            const QString component = p.Value.trimmed().toUpper();
            if (component.isEmpty() || (stack.isEmpty() && component != u"VCALENDAR")) {
                error = QStringLiteral("%1 行目の BEGIN:%2 は VCALENDAR の中にありません。").arg(logical.Line).arg(Shortened(component));
                return false;
            }
            if (stack.size() >= 16) {
                error = QStringLiteral("%1 行目: 入れ子が深すぎます。").arg(logical.Line);
                return false;
            }
            stack.append(component);
            stackLines.append(logical.Line);
            // Size 2 means directly inside VCALENDAR, as nothing else is accepted at the outermost
            // level.
            if (component == u"VEVENT" && stack.size() == 2) {
                raw.emplace_back();
                raw.back().Line = logical.Line;
            }
            continue;
        }
        if (p.Name == u"END") {
            const QString component = p.Value.trimmed().toUpper();
            if (stack.isEmpty() || stack.last() != component) {
                error = stack.isEmpty() ? QStringLiteral("%1 行目の END:%2 に対応する BEGIN がありません。").arg(logical.Line).arg(Shortened(component))
                                        : QStringLiteral("%1 行目の END:%2 が %3 行目の BEGIN:%4 と合いません。")
                                              .arg(logical.Line)
                                              .arg(Shortened(component))
                                              .arg(stackLines.last())
                                              .arg(stack.last());
                return false;
            }
            stack.removeLast();
            stackLines.removeLast();
            continue;
        }
        // The same condition as for adding to raw, so raw.back() below exists and is the event now
        // open. An alarm inside an event is at depth 3, and its own DURATION doesn't overwrite the
        // event's.
        if (stack.size() != 2 || stack.last() != u"VEVENT")
            continue; // properties of the calendar, a time zone or an alarm
        TRawEvent& e = raw.back();
        // If one of these is repeated, the last one counts; EXDATE and CATEGORIES accumulate
        // instead.
        if (p.Name == u"DTSTART")
            e.Start = p;
        else if (p.Name == u"DTEND")
            e.End = p;
        else if (p.Name == u"DURATION")
            e.Duration = p;
        else if (p.Name == u"RRULE")
            e.Rule = p;
        else if (p.Name == u"RECURRENCE-ID")
            e.RecurrenceId = p;
        else if (p.Name == u"EXDATE")
            e.ExDates.push_back(p);
        else if (p.Name == u"SUMMARY")
            e.Summary = Unescaped(p.Value).trimmed();
        else if (p.Name == u"CATEGORIES")
            e.Categories += UnescapedList(p.Value);
        else if (p.Name == u"UID")
            e.Uid = p.Value.trimmed();
        else if (p.Name == u"STATUS")
            e.Cancelled = p.Value.trimmed().compare(u"CANCELLED", Qt::CaseInsensitive) == 0;
        else if (p.Name == u"X-MICROSOFT-CDO-ALLDAYEVENT")
            e.AllDay = p.Value.trimmed().compare(u"TRUE", Qt::CaseInsensitive) == 0;
    }
    if (!stack.isEmpty()) {
        error = QStringLiteral("%1 行目の BEGIN:%2 が閉じていません（END:%2 がありません）。").arg(stackLines.last()).arg(stack.last());
        return false;
    }

    // The occurrences that moved: their series leaves those days out.
    QSet<QString> moved; // uid + '\n' + date serial
    const auto dateOf = [](const TProperty& p, TDate& date) {
        bool timed = false;
        bool midnight = false;
        return ParseDateValue(p.Value, date, timed, midnight);
    };
    // Cancelled overrides are included on purpose of the lookup below: their day leaves the series
    // and nothing takes its place.
    for (const TRawEvent& e : raw) {
        TDate d{};
        if (e.RecurrenceId && dateOf(*e.RecurrenceId, d))
            moved.insert(e.Uid + u'\n' + QString::number(d.Serial()));
    }

    int occurrences = 0;
    for (const TRawEvent& e : raw) {
        if (e.Cancelled) {
            content.Notes.append(EventLabel(e) + QStringLiteral("は取り消された予定なので読み飛ばしました。"));
            continue;
        }
        if (!e.Start) {
            content.Notes.append(EventLabel(e) + QStringLiteral("には DTSTART がないので読み飛ばしました。"));
            continue;
        }
        TDate first{};
        bool timed = false;
        bool midnight = false;
        if (!ParseDateValue(e.Start->Value, first, timed, midnight)) {
            content.Notes.append(EventLabel(e) + QStringLiteral("の DTSTART \"%1\" が読めないので読み飛ばしました。").arg(Shortened(e.Start->Value)));
            continue;
        }
        // A start at midnight without the all-day mark still counts as an event with a time.
        const bool dateOnly = !timed || (e.AllDay && midnight);
        if (!dateOnly) {
            content.Notes.append(EventLabel(e) + QStringLiteral("は時刻のある予定なので読み飛ばしました。"));
            continue;
        }
        int days = 1;
        // DTEND wins when an event has both. With neither, days stays 1.
        if (e.End) {
            TDate endDate{};
            bool endTimed = false;
            bool endMidnight = false;
            if (!ParseDateValue(e.End->Value, endDate, endTimed, endMidnight) || (endTimed && !endMidnight)) {
                content.Notes.append(EventLabel(e) + QStringLiteral("の DTEND \"%1\" が読めないので読み飛ばしました。").arg(Shortened(e.End->Value)));
                continue;
            }
            // From 20240101 to 20240103 gives 2 days, 1 and 2 January.
            days = endDate - first; // DTEND is the day after the last
        } else if (e.Duration) {
            // Whole weeks or whole days, with a time part allowed if it is all zeros: P2W is 14
            // days and P1DT0H0M0S is 1, while PT24H doesn't match.
            static const QRegularExpression form(QStringLiteral(R"(^\+?P(?:(\d{1,5})W|(\d{1,6})D)(?:T(?:0+H)?(?:0+M)?(?:0+S)?)?$)"));
            const QRegularExpressionMatch m = form.match(e.Duration->Value.trimmed().toUpper());
            if (!m.hasMatch()) {
                content.Notes.append(EventLabel(e) + QStringLiteral("の DURATION \"%1\" は日数でないので読み飛ばしました。").arg(Shortened(e.Duration->Value)));
                continue;
            }
            days = m.capturedLength(1) ? m.capturedView(1).toInt() * 7 : m.capturedView(2).toInt();
        }
        // Catches an end on or before the start day as well as a duration of P0D.
        if (days < 1) {
            content.Notes.append(EventLabel(e) + QStringLiteral("は終わりが始まりより後にないので読み飛ばしました。"));
            continue;
        }
        // Only the start is checked here; the end differs for each occurrence and is checked in
        // the loop below.
        if (first < FirstDate || first > LastDate) {
            content.Notes.append(EventLabel(e) + QStringLiteral("は 1601/1/1 から 2999/12/31 の範囲の外なので読み飛ばしました。"));
            continue;
        }
        std::vector<TDate> starts;
        if (e.Rule) {
            TRule rule;
            QString why;
            // Expand gets what is left of the file's allowance. Unlike the cases above, a failure
            // here refuses the whole file.
            if (!ParseRule(e.Rule->Value, rule, why) ||
                !Expand(rule, first, MaxICalendarOccurrences - occurrences, starts, why)) {
                // The two-argument arg fills both places at once, so a "%2" inside the rule's text
                // is not replaced.
                error = EventLabel(e) + QStringLiteral("の繰り返し \"%1\" は読めません: %2。").arg(Shortened(e.Rule->Value), why);
                return false;
            }
        } else {
            starts.push_back(first);
        }
        // Applied after the expansion, so excluded days still use up COUNT: COUNT=3 with one of
        // its days excluded leaves 2 occurrences.
        QSet<std::int32_t> excluded;
        for (const TProperty& ex : e.ExDates)
            for (const QString& value : ex.Value.split(u',', Qt::SkipEmptyParts)) {
                TDate d{};
                bool t = false;
                bool mid = false;
                if (ParseDateValue(value, d, t, mid))
                    excluded.insert(d.Serial());
            }
        for (const TDate start : starts) {
            if (excluded.contains(start.Serial()))
                continue;
            // An override is exempt, or one that keeps its original day, for instance with only a
            // new summary, would remove itself.
            if (!e.RecurrenceId && moved.contains(e.Uid + u'\n' + QString::number(start.Serial())))
                continue;
            if (++occurrences > MaxICalendarOccurrences) {
                error = QStringLiteral("予定が多すぎます（ファイル全体で %1 回まで）。").arg(MaxICalendarOccurrences);
                return false;
            }
            // days includes the start, so an event of one day has last equal to start.
            const TDate last = start + (days - 1);
            if (last > LastDate) {
                content.Notes.append(EventLabel(e) + QStringLiteral("は 2999/12/31 を越えるので読み飛ばしました。"));
                continue;
            }
            content.Events.push_back({start, last, e.Summary, e.Categories, e.Line});
        }
    }
    return true;
}
