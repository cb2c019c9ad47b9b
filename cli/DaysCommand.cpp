#include "Commands.h"

#include "CommandContext.h"
#include "CommandText.h"
#include "DayKinds.h"
#include "Session.h"
#include "WeekdayNames.h"
#include "WrittenDate.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int RunDaysCommand(TCommandContext& context, const TCommandOptions& options)
{
    TDate from, to;
    QString fromName, toName;
    if (!context.ResolvePeriod(options.Arguments, from, to, fromName, toName))
        return 2;
    if (to < from)
        std::swap(from, to);
    // A CSV cell: quoted when it holds a separator, a quote or a line break;
    // a leading =, +, - or @ is made inert for spreadsheets.
    const auto csvCell = [](QString text) {
        if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
            text.prepend(u'\'');
        if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
            text = u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        return text;
    };
    QByteArray text;
    if (!options.Json)
        text = "date,weekday,rest,kind,name\n";
    for (const TDayKind& day : DayKinds(context.Session().Model(), context.Session().Lines(), from, to)) {
        if (options.RestOnly && !day.Rest)
            continue;
        const QString weekday = WeekdayNames()[WeekdayNumber(WeekdayOf(day.Date)) - 1];
        if (options.Json) {
            QJsonObject o{{QStringLiteral("date"), IsoDateText(day.Date)},
                          {QStringLiteral("weekday"), weekday},
                          {QStringLiteral("rest"), day.Rest},
                          {QStringLiteral("kind"), day.Kind},
                          {QStringLiteral("name"), day.Name.isEmpty() ? QJsonValue() : QJsonValue(day.Name)}};
            if (options.Era)
                o[QStringLiteral("era")] = EraJsonValue(day.Date);
            text += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
        } else {
            // With --era the era form; a date before 1873 keeps the ISO form.
            const QString date =
                options.Era ? WrittenDate::EraDateTextOr(day.Date, IsoDateText(day.Date)) : IsoDateText(day.Date);
            text += (date + u',' + weekday + u',' +
                     (day.Rest ? QStringLiteral("1") : QStringLiteral("0")) + u',' + csvCell(day.Kind) + u',' +
                     csvCell(day.Name) + u'\n')
                        .toUtf8();
        }
        if (text.size() >= (1 << 20)) {
            std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), context.Out());
            text.clear();
        }
    }
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), context.Out());
    return 0; // a failed write is found by Run
}
