/*
 * Answers whether one date is a rest day, both in print and through the exit status: 0 for a rest
 * day, 1 for any other day, 2 when the date cannot be resolved or the rules cannot be loaded.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "CommandText.h"
#include "DayKinds.h"
#include "Session.h"

#include <QJsonDocument>
#include <QJsonObject>

int RunIsRestCommand(TCommandContext& context, const TCommandOptions& options)
{
    TDate date{};
    QString name;
    // The date is resolved first, so a bad argument ends the run without loading the rules.
    if (!context.ResolveDate(options.Arguments[0], date, name) || !context.LoadRules())
        return 2;
    // The range starts and ends at date, so front() is that day's entry.
    const TDayKind day = DayKinds(context.Session().Model(), context.Session().Lines(), date, date).front();
    if (options.Json) {
        const QJsonObject o{{QStringLiteral("date"), IsoDateText(date)},
                            {QStringLiteral("rest"), day.Rest},
                            {QStringLiteral("kind"), day.Kind},
                            {QStringLiteral("name"), day.Name.isEmpty() ? QJsonValue() : QJsonValue(day.Name)}};
        context.Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        context.Print(DateText(date) + u' ' + day.Kind + (day.Name.isEmpty() ? QString() : u' ' + day.Name));
    }
    return day.Rest ? 0 : 1;
}
