/*
 * Answers one query of a date and a count: both arguments are checked first, then the rules are
 * loaded and the session's model gives the resulting date, printed as compact JSON or as plain
 * text.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "CommandText.h"
#include "Session.h"
#include "WorkingDayStep.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

int RunAfterCommand(TCommandContext& context, const TCommandOptions& options)
{
    TDate date{};
    QString name;
    QString reason;
    // Parsed before the date is resolved, so a malformed count ends the command without loading
    // any rules.
    const std::optional<long long> parsed = WorkingDayStep::ParseCount(options.Arguments[1], reason);
    if (!parsed)
        return context.Fail(reason);
    const long long n = *parsed;
    // The rules are loaded only once the date has resolved.
    if (!context.ResolveDate(options.Arguments[0], date, name) || !context.LoadRules())
        return 2;
    const std::optional<TDate> result = WorkingDayStep::Answer(context.Session().Model(), date, n, reason);
    if (!result)
        return context.Fail(reason);
    if (options.Json) {
        QJsonObject o{{QStringLiteral("from"), IsoDateText(date)},
                      {QStringLiteral("n"), static_cast<qint64>(n)},
                      {QStringLiteral("date"), IsoDateText(*result)}};
        // The era forms go in a member of their own; the top-level from and date stay the same
        // with or without it.
        if (options.Era)
            o[QStringLiteral("era")] = QJsonObject{{QStringLiteral("from"), EraJsonValue(date)},
                                                   {QStringLiteral("date"), EraJsonValue(*result)}};
        context.Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        return 0;
    }
    context.Print(ShownDateText(*result, options.Era));
    return 0;
}
