/*
 * Answers the count command: it resolves the two arguments to dates, has SummarizePeriod count the
 * days between them, and prints the result as one JSON object or as lines of text. Both forms are
 * written from the same summary, so their numbers agree.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "CommandText.h"
#include "PeriodSummary.h"
#include "PeriodTexts.h"
#include "Session.h"
#include "UserLocale.h"

#include <QJsonDocument>
#include <QJsonObject>

int RunCountCommand(TCommandContext& context, const TCommandOptions& options)
{
    TDate from, to;
    QString fromName, toName;
    // On failure the dates may be unset, so nothing below may run.
    if (!context.ResolvePeriod(options.Arguments, from, to, fromName, toName))
        return 2;
    const TPeriodSummary s = SummarizePeriod(context.Session().Model(), from, to, options.CountStartDay);
    if (options.Json) {
        QJsonObject o;
        o[QStringLiteral("from")] = IsoDateText(s.From);
        o[QStringLiteral("to")] = IsoDateText(s.To);
        o[QStringLiteral("days")] = s.Days;
        o[QStringLiteral("working_days")] = s.WorkingDays;
        o[QStringLiteral("rest_days")] = s.RestDays;
        // No share of an empty period.
        o[QStringLiteral("working_percent")] = s.Days ? QJsonValue(s.WorkingPercent) : QJsonValue();
        // An empty period gives null instead of 0, so a script can tell "no days" from "no rest
        // days".
        o[QStringLiteral("rest_percent")] = s.Days ? QJsonValue(s.RestPercent) : QJsonValue();
        o[QStringLiteral("years")] = s.Years;
        o[QStringLiteral("months")] = s.Months;
        if (options.Era)
            o[QStringLiteral("era")] =
                QJsonObject{{QStringLiteral("from"), EraJsonValue(s.From)}, {QStringLiteral("to"), EraJsonValue(s.To)}};
        context.Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        return 0;
    }
    // The window's texts: the same digits and grouping in every locale.
    const TPeriodTexts texts =
        MakePeriodTexts(s, (fromName.isEmpty() ? ShownDateText(from, options.Era) : fromName) + QStringLiteral("から"),
                        (toName.isEmpty() ? ShownDateText(to, options.Era) : toName) + QStringLiteral("まで"),
                        UserLocale());
    // Gives the share in full-width brackets, 71 as "（71%）", and nothing for an empty period. The
    // last % in the pattern is literal, since no digit follows it.
    auto share = [&s](int percent) { return s.Days ? QStringLiteral("（%1%）").arg(percent) : QString(); };
    context.Print(texts.Message.Caption);
    context.Print(texts.Workday.Caption + share(s.WorkingPercent));
    context.Print(texts.Holiday.Caption + share(s.RestPercent));
    if (!texts.Period.isEmpty())
        context.Print(texts.Period);
    return 0;
}
