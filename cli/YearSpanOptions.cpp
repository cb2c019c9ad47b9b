/*
 * Turns the year argument and its options into a checked span, and names that span for headings.
 * ReadYearSpanOptions stops at the first error and may by then have filled part of read, so read
 * is to be used only after true.
 */
#include "YearSpanOptions.h"

#include "WrittenDate.h"
#include "YearCalendarSettings.h"

bool ReadYearSpanOptions(const TCommandOptions& options, TYearSpanOptions& read, QString& error)
{
    const WrittenDate::TYearResult year = WrittenDate::ParseYear(options.Arguments.value(0));
    if (year.Status != WrittenDate::TStatus::Date) {
        error = year.Reason;
        return false;
    }
    read.Fiscal = options.Fiscal;
    read.Span = {year.Year, 1};
    if (options.Fiscal)
        read.Span.StartMonth = TYearCalendarSettings{}.FiscalStartMonth;
    if (options.Given.contains(QStringLiteral("--start-month"))) {
        if (!options.Fiscal) {
            error = QStringLiteral("--start-month は --fiscal と一緒に指定して下さい。");
            return false;
        }
        bool ok = false;
        read.Span.StartMonth = options.StartMonth.toInt(&ok);
        if (!ok || read.Span.StartMonth < 1 || read.Span.StartMonth > 12) {
            error = QStringLiteral("--start-month には 1 から 12 までの月を指定して下さい: %1").arg(options.StartMonth);
            return false;
        }
    }
    // A blank value is refused here, before ParseWorkdayHours sees it; otherwise the parser fills
    // WorkdayMinutes, which keeps its default without --hours.
    if (options.Given.contains(QStringLiteral("--hours")) &&
        (options.Hours.trimmed().isEmpty() || !ParseWorkdayHours(options.Hours, read.WorkdayMinutes))) {
        error = QStringLiteral("--hours には 1日の所定労働時間を 8:00 のように 0:00 から 24:00 までで指定して下さい: %1")
                    .arg(options.Hours);
        return false;
    }
    // Checked last because the end depends on the start month: 2999 from January ends on
    // 2999/12/31, from April in March 3000.
    if (!IsSpanInRange(read.Span)) {
        error = QStringLiteral("%1年度は 2999/12/31 までに収まりません。").arg(read.Span.Year);
        return false;
    }
    return true;
}

QString YearSpanHeading(const TYearSpanOptions& read, bool era)
{
    const QString suffix = read.Fiscal ? QStringLiteral("年度") : QStringLiteral("年");
    QString heading = QString::number(read.Span.Year) + suffix;
    if (!era)
        return heading;
    if (!read.Fiscal)
        return WrittenDate::YearHeading(read.Span.Year);
    // The first day decides: 年度 2019 from April starts in 平成31年, so the heading is
    // "2019年度（平成31年度）" although 令和 begins that May. Without an era year the Western heading stands
    // alone.
    const QString eraDate = WrittenDate::EraDateText(SpanFirstDay(read.Span)); // "令和9年4月1日"
    const qsizetype yearEnd = eraDate.indexOf(u'年');
    if (yearEnd > 0)
        heading += u'（' + eraDate.left(yearEnd) + QStringLiteral("年度）");
    return heading;
}
