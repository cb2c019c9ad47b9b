#include "Commands.h"

#include "CommandContext.h"
#include "CommandText.h"
#include "IcsWriter.h"
#include "NamedRestDays.h"
#include "Session.h"
#include "UserLocale.h"
#include "WeekdayNames.h"
#include "WrittenDate.h"
#include "YearListing.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

// list --json: one JSON object a line for each day of the year.
int ListJson(TCommandContext& context, int year, bool era)
{
    // The marks of the text listing, and the kinds and names of ics.
    const std::vector<std::string> lines = YearListingLines(context.Session().Model(), year, "/");
    TNamedRestDayOptions dayOptions;
    dayOptions.IncludeWeekly = true;
    dayOptions.IncludeWorking = true;
    const std::vector<TNamedRestDay> named = NamedRestDays(context.Session().Model(), context.Session().Lines(), year, year, dayOptions);
    auto next = named.begin();
    const TDate first = SerialFromYmd(year, 1, 1);
    const TDate last = SerialFromYmd(year, 12, 31);
    constexpr std::size_t kLegendLines = 3; // two legend lines and an empty line
    for (TDate date = first; date <= last; ++date) {
        const std::string& line = lines[kLegendLines + static_cast<std::size_t>(date - first)];
        QJsonObject o{{QStringLiteral("date"), IsoDateText(date)},
                      {QStringLiteral("weekday"), WeekdayNames()[WeekdayNumber(WeekdayOf(date)) - 1]},
                      {QStringLiteral("marks"), QString::fromStdString(line.substr(line.find('\t') + 1))}};
        if (next != named.end() && next->Date == date) {
            o[QStringLiteral("rest")] = next->Kind != TRestDayKind::Working;
            o[QStringLiteral("kind")] = TIcsWriter::CategoryOf(next->Kind);
            o[QStringLiteral("name")] = next->Name;
            ++next;
        } else {
            o[QStringLiteral("rest")] = false;
            o[QStringLiteral("kind")] = QStringLiteral("平日");
            o[QStringLiteral("name")] = QJsonValue();
        }
        if (era)
            o[QStringLiteral("era")] = EraJsonValue(date);
        context.Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    return 0;
}

} // namespace

int RunListCommand(TCommandContext& context, const TCommandOptions& options)
{
    const WrittenDate::TYearResult parsed = WrittenDate::ParseYear(options.Arguments[0]);
    if (parsed.Status != WrittenDate::TStatus::Date)
        return context.Fail(parsed.Reason);
    const int year = parsed.Year;
    if (!context.LoadRules())
        return 2;
    if (options.Json)
        return ListJson(context, year, options.Era);
    if (options.Era)
        context.Print(WrittenDate::YearHeading(year));
    for (const std::string& line : YearListingLines(context.Session().Model(), year, DateSeparator(UserLocale()).toStdString())) {
        std::fputs(line.c_str(), context.Out());
        std::fputc('\n', context.Out());
    }
    return 0;
}
