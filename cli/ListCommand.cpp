/*
 * Lists the days of one year, as text or as one JSON object a line. Both forms take their marks
 * from YearListingLines, and the JSON form joins them with the kinds and names from DayKinds. The
 * year is parsed before the rules are loaded, and the rules must be loaded before either source is
 * asked.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "CommandText.h"
#include "DayKinds.h"
#include "Session.h"
#include "UserLocale.h"
#include "WeekdayNames.h"
#include "WrittenDate.h"
#include "YearListing.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

// list --json: one JSON object a line for each day of the year, with the
// marks of the text listing and the kinds and names of days and ics.
int ListJson(TCommandContext& context, int year, bool era)
{
    // The separator does not matter here, since the date column is cut off below.
    const std::vector<std::string> lines = YearListingLines(context.Session().Model(), year, "/");
    const TDate first = SerialFromYmd(year, 1, 1);
    const std::vector<TDayKind> days =
        DayKinds(context.Session().Model(), context.Session().Lines(), first, SerialFromYmd(year, 12, 31));
    constexpr std::size_t kLegendLines = 3; // two legend lines and an empty line
    for (const TDayKind& day : days) {
        // Ties the two sources together by day offset: January 1 is lines[3], February 1, 31 days
        // later, lines[34]. A change in the number of legend lines would shift every mark to a
        // wrong day.
        const std::string& line = lines[kLegendLines + static_cast<std::size_t>(day.Date - first)];
        QJsonObject o{{QStringLiteral("date"), IsoDateText(day.Date)},
                      {QStringLiteral("weekday"), WeekdayNames()[WeekdayNumber(WeekdayOf(day.Date)) - 1]},
                      {QStringLiteral("marks"), QString::fromStdString(line.substr(line.find('\t') + 1))},
                      {QStringLiteral("rest"), day.Rest},
                      {QStringLiteral("kind"), day.Kind},
                      {QStringLiteral("name"), day.Name.isEmpty() ? QJsonValue() : QJsonValue(day.Name)}};
        if (era)
            o[QStringLiteral("era")] = EraJsonValue(day.Date);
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
    // Leaves before the era heading is printed, so that the output holds nothing but JSON objects;
    // the era goes into each object instead.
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
