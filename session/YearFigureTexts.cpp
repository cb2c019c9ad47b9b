/*
 * Puts a year's figures into the Japanese texts that are shown, in a fixed order: rest days,
 * working days, the longest run of work and, when a working day's time is set, the hours of the
 * year and of the average month.
 */
#include "YearFigureTexts.h"

#include "YearCalendarSettings.h"

namespace {

QString SlashDate(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    return QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
}

} // namespace

QStringList YearFigureTexts(const TYearFigures& figures)
{
    QStringList texts;
    texts << QStringLiteral("年間休日 %1日").arg(figures.RestDays)
          << QStringLiteral("所定労働日数 %1日").arg(figures.WorkingDays);
    // Without a run there are no dates to name.
    if (figures.LongestRun.Days > 0)
        texts << QStringLiteral("連続勤務 最長%1日（%2～%3）")
                     .arg(figures.LongestRun.Days)
                     .arg(SlashDate(figures.LongestRun.First), SlashDate(figures.LongestRun.Last));
    else
        texts << QStringLiteral("連続勤務 なし");
    if (figures.HasWorkingTime())
        texts << QStringLiteral("年間所定労働時間 %1").arg(WorkdayHoursText(figures.YearMinutes))
              << QStringLiteral("1か月平均所定労働時間 %1").arg(WorkdayHoursText(figures.MonthlyAverageMinutes));
    return texts;
}
