#include "DateArgument.h"

#include "NamedDates.h"
#include "WrittenDate.h"

namespace {

// Blanks and tabs around a text, as batch drops them around a field.
QStringView Trimmed(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

} // namespace

std::optional<int> DayWordOffset(QStringView text)
{
    if (text.compare(u"today", Qt::CaseInsensitive) == 0)
        return 0;
    if (text.compare(u"yesterday", Qt::CaseInsensitive) == 0)
        return -1;
    if (text.compare(u"tomorrow", Qt::CaseInsensitive) == 0)
        return 1;
    return std::nullopt;
}

TDateArgument ResolveDateArgument(const QString& text, TDate today, const TNamedDatesSource& namedDates)
{
    TDateArgument argument;
    TDate date{};
    const QStringView trimmed = Trimmed(text);
    if (trimmed.isEmpty()) {
        argument.Reason = QStringLiteral("日付が空です。");
        return argument;
    }
    const WrittenDate::TDateResult written = WrittenDate::Parse(trimmed);
    if (written.Status == WrittenDate::TStatus::Refused) {
        argument.Reason = written.Reason;
        return argument;
    }
    if (written.Status == WrittenDate::TStatus::Date) {
        date = written.Date;
    } else if (const std::optional<int> offset = DayWordOffset(trimmed)) {
        date = today + *offset;
    } else {
        const TNamedDates* dates = namedDates ? namedDates(argument.Reason) : nullptr;
        if (!dates)
            return argument;
        TNamedDates::TLookup found = dates->Lookup(text);
        if (found.Index < 0 && trimmed.size() != text.size())
            found = dates->Lookup(trimmed.toString());
        if (!found.Date) {
            if (found.Index >= 0)
                argument.Reason = found.Reason;
            else if (WrittenDate::LooksLikeDate(trimmed))
                argument.Reason = WrittenDate::NotADateMessage(text);
            else
                argument.Reason = u'"' + text + QStringLiteral("\": ") + found.Reason;
            return argument;
        }
        date = *found.Date;
        argument.Name = TNamedDates::NameOf(dates->NamedDateList[found.Index]);
    }
    if (date < FirstDate || date > LastDate) {
        argument.Reason = WrittenDate::OutOfRangeMessage(text);
        return argument;
    }
    argument.Date = date;
    return argument;
}
