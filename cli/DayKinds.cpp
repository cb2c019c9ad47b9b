/*
 * Describes each day of a period by merging the named rest days with the ordinary days between
 * them. VisitDayKinds does the merge and hands days on one at a time; DayKinds collects them into
 * a list with their texts and codes.
 */
#include "DayKinds.h"

#include "DaySerial.h"
#include "IcsWriter.h"
#include "RestDayKindText.h"

void VisitDayKinds(TCalendarModel& model, const TDefinitionLines& lines, TDate from, TDate to,
                   const std::function<void(const TDayKindView& day)>& visit)
{
    // Both kinds are asked for because any day not reported is handed on as an ordinary working
    // day.
    TNamedRestDayOptions options;
    options.IncludeWeekly = true;
    options.IncludeWorking = true;
    TDate next = from; // the first day not handed on yet
    const auto ordinaryUntil = [&](TDate end) { // ordinary working days next .. end - 1
        for (; next < end; ++next)
            visit({next, false, std::nullopt, {}});
    };
    VisitNamedRestDays(model, lines, YmdFromSerial(from).Year, YmdFromSerial(to).Year, options,
                       [&](const TNamedRestDayView& day) {
                           // The source goes by whole years, so days outside the period are
                           // dropped.
                           if (day.Date < from || day.Date > to)
                               return;
                           // Fills the gap first: with next at 5 and a rest day at 7, days 5 and 6
                           // go out as ordinary, then 7, and next becomes 8. This relies on
                           // ascending dates.
                           ordinaryUntil(day.Date);
                           visit({day.Date, day.Kind != TRestDayKind::Working, day.Kind, day.Name});
                           next = day.Date + 1;
                       });
    // Hands on the ordinary days after the last reported one, to included.
    ordinaryUntil(to + 1);
}

QString DayKindText(const std::optional<TRestDayKind>& kind)
{
    return kind ? TIcsWriter::CategoryOf(*kind) : QStringLiteral("平日");
}

QString DayKindCode(const std::optional<TRestDayKind>& kind)
{
    return kind ? RestDayKindCode(*kind) : QString::fromUtf16(kWorkingDayCode);
}

std::vector<TDayKind> DayKinds(TCalendarModel& model, const TDefinitionLines& lines, TDate from, TDate to)
{
    std::vector<TDayKind> days;
    days.reserve(static_cast<std::size_t>(to - from + 1));
    VisitDayKinds(model, lines, from, to, [&days](const TDayKindView& day) {
        days.push_back({day.Date, day.Rest, DayKindText(day.Kind), DayKindCode(day.Kind), day.Name.toString()});
    });
    return days;
}
