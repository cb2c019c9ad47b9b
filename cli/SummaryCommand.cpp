/*
 * Reads the year and its options, loads the rules, has the session compute one TYearFigures and
 * hands it to one of three printers, for JSON, CSV or plain text. The printers only lay the
 * figures out, so the three forms agree on the numbers. They differ in extent: CSV carries the
 * month rows alone, while JSON and text add the totals, the longest run and the working time.
 * MonthText is shared by the text form and the era column of the CSV.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "CommandText.h"
#include "Session.h"
#include "UserLocale.h"
#include "WrittenDate.h"
#include "YearCalendarSettings.h"
#include "YearSpanOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Null rather than a missing key when the figures hold no working time, so a reader of the JSON
// finds the same hour and minute keys either way.
QJsonValue HoursJson(const TYearFigures& f, std::int64_t minutes)
{
    return f.HasWorkingTime() ? QJsonValue(WorkdayHoursText(minutes)) : QJsonValue();
}

QJsonValue MinutesJson(const TYearFigures& f, std::int64_t minutes)
{
    // The cast selects the qint64 constructor: where std::int64_t is long, as on 64-bit Linux, the
    // call would be ambiguous between QJsonValue's number types.
    return f.HasWorkingTime() ? QJsonValue(static_cast<qint64>(minutes)) : QJsonValue();
}

// "令和9年4月" for --era (a month before 1873 keeps "1872年4月").
QString MonthText(const TMonthFigures& m, bool era)
{
    // Width 2 pads a one-digit month with a blank ("2027年 4月"), which lines the months up in the
    // text output; PrintCsv takes the blank out again.
    const QString western = QStringLiteral("%1年%2月").arg(m.Year).arg(m.Month, 2);
    if (!era)
        return western;
    // m.Days used as the day of the month gives its last day, so a month in which the era changes
    // goes by the new era: January 1989 is looked up as 1989/1/31, after 平成 began on the 8th.
    const QString eraDate = WrittenDate::EraDateText(SerialFromYmd(m.Year, m.Month, m.Days));
    const qsizetype yearEnd = eraDate.indexOf(u'年');
    // "令和9年4月30日" is cut after its 年 to "令和9年", then the padded month is added. A text without an
    // era year to cut falls back to the Western form.
    return yearEnd > 0 ? eraDate.left(yearEnd + 1) + QStringLiteral("%1月").arg(m.Month, 2) : western;
}

void PrintJson(TCommandContext& context, const TYearSpanOptions& read, const TYearFigures& f, bool era)
{
    QJsonArray months;
    for (const TMonthFigures& m : f.Months)
        months.append(QJsonObject{{QStringLiteral("year"), m.Year},
                                  {QStringLiteral("month"), m.Month},
                                  {QStringLiteral("days"), m.Days},
                                  {QStringLiteral("working_days"), m.WorkingDays},
                                  {QStringLiteral("rest_days"), m.RestDays}});
    // QJsonObject keeps its keys sorted, so the output follows the key names and not the order of
    // insertion here.
    QJsonObject o{{QStringLiteral("year"), f.Span.Year},
                  {QStringLiteral("fiscal"), read.Fiscal},
                  {QStringLiteral("start_month"), f.Span.StartMonth},
                  {QStringLiteral("first"), IsoDateText(f.First)},
                  {QStringLiteral("last"), IsoDateText(f.Last)},
                  {QStringLiteral("days"), f.Days},
                  {QStringLiteral("working_days"), f.WorkingDays},
                  {QStringLiteral("rest_days"), f.RestDays},
                  {QStringLiteral("months"), months}};
    // A longest run of 0 days has no first or last day to give, so the whole value is null instead
    // of an object with meaningless dates.
    o[QStringLiteral("longest_run")] =
        f.LongestRun.Days == 0 ? QJsonValue()
                               : QJsonObject{{QStringLiteral("days"), f.LongestRun.Days},
                                             {QStringLiteral("first"), IsoDateText(f.LongestRun.First)},
                                             {QStringLiteral("last"), IsoDateText(f.LongestRun.Last)}};
    o[QStringLiteral("workday_minutes")] = MinutesJson(f, f.WorkdayMinutes);
    o[QStringLiteral("workday_hours")] = HoursJson(f, f.WorkdayMinutes);
    o[QStringLiteral("year_minutes")] = MinutesJson(f, f.YearMinutes);
    o[QStringLiteral("year_hours")] = HoursJson(f, f.YearMinutes);
    o[QStringLiteral("monthly_average_minutes")] = MinutesJson(f, f.MonthlyAverageMinutes);
    o[QStringLiteral("monthly_average_hours")] = HoursJson(f, f.MonthlyAverageMinutes);
    // Unlike the values that turn null, this key is absent altogether without --era.
    if (era)
        o[QStringLiteral("era")] = QJsonObject{{QStringLiteral("heading"), YearSpanHeading(read, true)},
                                              {QStringLiteral("first"), EraJsonValue(f.First)},
                                              {QStringLiteral("last"), EraJsonValue(f.Last)}};
    context.Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

void PrintCsv(TCommandContext& context, const TYearFigures& f, bool era)
{
    // The header has to match the rows built below: with --era the era text is the third column,
    // between month and days.
    context.Print(era ? QStringLiteral("year,month,era,days,working_days,rest_days")
                      : QStringLiteral("year,month,days,working_days,rest_days"));
    for (const TMonthFigures& m : f.Months) {
        QString row = QStringLiteral("%1,%2,").arg(m.Year).arg(m.Month);
        // Removing the padding turns "令和9年 4月" into "令和9年4月". The other fields are plain integers,
        // so no field is quoted.
        if (era)
            row += MonthText(m, true).remove(u' ') + u',';
        context.Print(row + QStringLiteral("%1,%2,%3").arg(m.Days).arg(m.WorkingDays).arg(m.RestDays));
    }
}

void PrintText(TCommandContext& context, const TYearSpanOptions& read, const TYearFigures& f, bool era)
{
    context.Print(YearSpanHeading(read, era) + QStringLiteral("　") + ShownDateText(f.First, era) +
                  QStringLiteral("～") + ShownDateText(f.Last, era));
    // Right-aligns the number, so that 9 and 10 end in the same column from one month's line to
    // the next.
    const auto days = [](int n, int width) { return QStringLiteral("%1日").arg(n, width); };
    for (const TMonthFigures& m : f.Months)
        context.Print(MonthText(m, era) + QStringLiteral("  ") + days(m.Days, 2) + QStringLiteral("  平日 ") +
                      days(m.WorkingDays, 2) + QStringLiteral("  休日 ") + days(m.RestDays, 2));
    const QLocale locale = UserLocale();
    context.Print(QStringLiteral("年間休日： ") + locale.toString(f.RestDays) + QStringLiteral("日"));
    context.Print(QStringLiteral("所定労働日数： ") + locale.toString(f.WorkingDays) + QStringLiteral("日"));
    if (f.LongestRun.Days == 0)
        context.Print(QStringLiteral("連続勤務： なし"));
    else
        context.Print(QStringLiteral("連続勤務： 最長 ") + locale.toString(f.LongestRun.Days) + QStringLiteral("日（") +
                      ShownDateText(f.LongestRun.First, era) + QStringLiteral("～") +
                      ShownDateText(f.LongestRun.Last, era) + QStringLiteral("）"));
    // Without working time the text simply ends here, where the JSON shows nulls.
    if (!f.HasWorkingTime())
        return;
    context.Print(QStringLiteral("年間所定労働時間： ") + WorkdayHoursText(f.YearMinutes) + QStringLiteral("（1日 ") +
                  WorkdayHoursText(f.WorkdayMinutes) + QStringLiteral("）"));
    context.Print(QStringLiteral("1か月平均所定労働時間： ") + WorkdayHoursText(f.MonthlyAverageMinutes));
}

} // namespace

int RunSummaryCommand(TCommandContext& context, const TCommandOptions& options)
{
    TYearSpanOptions read;
    QString error;
    // The options are checked before LoadRules, so a mistyped year or month is reported without
    // the rules being loaded first.
    if (!ReadYearSpanOptions(options, read, error))
        return context.Fail(error);
    if (!context.LoadRules())
        return 2;
    const TYearFigures f = context.Session().YearFigures(read.Span, read.WorkdayMinutes);
    // JSON wins when both flags are set.
    if (options.Json)
        PrintJson(context, read, f, options.Era);
    else if (options.Csv)
        PrintCsv(context, f, options.Era);
    else
        PrintText(context, read, f, options.Era);
    return 0;
}
