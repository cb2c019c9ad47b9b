#include "Commands.h"

#include "CommandContext.h"
#include "CommandText.h"
#include "PeriodSummary.h"
#include "Session.h"
#include "UserLocale.h"

#include <QJsonDocument>
#include <QJsonObject>

int RunCountCommand(TCommandContext& context, const TCommandOptions& options)
{
    TDate from, to;
    QString fromName, toName;
    if (!context.ResolveDate(options.Arguments[0], from, fromName) ||
        !context.ResolveDate(options.Arguments[1], to, toName) || !context.LoadRules())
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
        o[QStringLiteral("rest_percent")] = s.Days ? QJsonValue(s.RestPercent) : QJsonValue();
        o[QStringLiteral("years")] = s.Years;
        o[QStringLiteral("months")] = s.Months;
        if (options.Era)
            o[QStringLiteral("era")] =
                QJsonObject{{QStringLiteral("from"), EraJsonValue(s.From)}, {QStringLiteral("to"), EraJsonValue(s.To)}};
        context.Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        return 0;
    }
    const QLocale locale = UserLocale();
    auto share = [&s](int percent) { return s.Days ? QStringLiteral("（%1%）").arg(percent) : QString(); };
    context.Print((fromName.isEmpty() ? ShownDateText(from, options.Era) : fromName) + QStringLiteral("から") +
          (toName.isEmpty() ? ShownDateText(to, options.Era) : toName) + QStringLiteral("まで ") + locale.toString(s.Days) +
          QStringLiteral("日"));
    context.Print(QStringLiteral("平日： ") + locale.toString(s.WorkingDays) + QStringLiteral("日") + share(s.WorkingPercent));
    context.Print(QStringLiteral("休日： ") + locale.toString(s.RestDays) + QStringLiteral("日") + share(s.RestPercent));
    QString period;
    if (s.Years > 0)
        period = locale.toString(s.Years) + QStringLiteral("年");
    if (s.Months > 0)
        period += QString::number(s.Months) + QStringLiteral("ヶ月");
    if (!period.isEmpty())
        context.Print(period);
    return 0;
}
