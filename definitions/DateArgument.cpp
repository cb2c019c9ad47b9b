/*
 * Resolves a text to a day, trying it as a written date first and as a named date only when it is
 * not one. A refused date ends the search, so it is never looked up as a name.
 */
#include "DateArgument.h"

#include "NamedDates.h"
#include "WrittenDate.h"

TDateArgument ResolveDateArgument(const QString& text, const TNamedDatesSource& namedDates)
{
    TDateArgument argument;
    TDate date{};
    const WrittenDate::TDateResult written = WrittenDate::Parse(text);
    if (written.Status == WrittenDate::TStatus::Refused) {
        argument.Reason = written.Reason;
        return argument;
    }
    if (written.Status == WrittenDate::TStatus::Date) {
        date = written.Date;
    } else {
        const TNamedDates* dates = namedDates ? namedDates(argument.Reason) : nullptr;
        if (!dates)
            return argument;
        const TNamedDates::TLookup found = dates->Lookup(text);
        if (!found.Date) {
            // A negative Index means no entry matched, so the text is put before the reason;
            // otherwise the entry's own reason stands.
            argument.Reason = found.Index < 0 ? u'"' + text + QStringLiteral("\": ") + found.Reason : found.Reason;
            return argument;
        }
        date = *found.Date;
        argument.Name = TNamedDates::NameOf(dates->NamedDateList[found.Index]);
    }
    // Applies to both ways of finding the day.
    if (date < FirstDate || date > LastDate) {
        argument.Reason = WrittenDate::OutOfRangeMessage(text);
        return argument;
    }
    argument.Date = date;
    return argument;
}
