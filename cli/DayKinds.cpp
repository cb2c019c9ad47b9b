#include "DayKinds.h"

#include "DaySerial.h"
#include "IcsWriter.h"
#include "RestDayKindText.h"

std::vector<TDayKind> DayKinds(TCalendarModel& model, const TDefinitionLines& lines, TDate from, TDate to)
{
    TNamedRestDayOptions options;
    options.IncludeWeekly = true;
    options.IncludeWorking = true;
    const std::vector<TNamedRestDay> named =
        NamedRestDays(model, lines, YmdFromSerial(from).Year, YmdFromSerial(to).Year, options);
    std::vector<TDayKind> days;
    days.reserve(static_cast<std::size_t>(to - from + 1));
    auto next = named.begin();
    for (TDate date = from; date <= to; ++date) {
        while (next != named.end() && next->Date < date)
            ++next;
        if (next != named.end() && next->Date == date)
            days.push_back({date, next->Kind != TRestDayKind::Working, TIcsWriter::CategoryOf(next->Kind),
                            RestDayKindCode(next->Kind), next->Name});
        else
            days.push_back({date, false, QStringLiteral("平日"), QString::fromUtf16(kWorkingDayCode), QString()});
    }
    return days;
}
