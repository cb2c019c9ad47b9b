/*
 * Turns a span of twelve months into monthly and yearly totals in one walk over its days, asking
 * IsRestDay about each. The month lengths steer the walk, and First and Last only report its
 * bounds. ComputeYearFigures does not check the span, so IsSpanInRange must hold beforehand.
 */
#include "YearFigures.h"

#include "RestDayQueries.h"

TDate SpanFirstDay(TYearSpan span)
{
    return SerialFromYmd(span.Year, span.StartMonth, 1);
}

TDate SpanLastDay(TYearSpan span)
{
    // The day before the same start month a year later.
    if (span.StartMonth == 1)
        return SerialFromYmd(span.Year, 12, 31);
    return SerialFromYmd(span.Year + 1, span.StartMonth, 1) - 1;
}

bool IsSpanInRange(TYearSpan span)
{
    if (span.StartMonth < 1 || span.StartMonth > 12 || span.Year < FirstYear || span.Year > LastYear)
        return false;
    // A span starting after January ends in Year + 1, which must not pass LastYear.
    return span.StartMonth == 1 || span.Year < LastYear;
}

TYearFigures ComputeYearFigures(TCalendarModel& model, TYearSpan span, int workdayMinutes)
{
    TYearFigures f;
    f.Span = span;
    f.First = SpanFirstDay(span);
    f.Last = SpanLastDay(span);
    TWorkingRun current;
    TDate d = f.First;
    for (int i = 0; i < 12; ++i) {
        TMonthFigures& m = f.Months[static_cast<std::size_t>(i)];
        // Start month 4 with i = 9 gives 12: January of Year + 1.
        const int monthIndex = span.StartMonth - 1 + i; // [0, 22]
        m.Year = span.Year + monthIndex / 12;
        m.Month = monthIndex % 12 + 1;
        m.Days = DaysInMonth(m.Year, m.Month);
        for (int k = 0; k < m.Days; ++k, ++d) {
            if (IsRestDay(model, d)) {
                // Only a rest day ends the run; a new month does not, so runs may cross month
                // ends.
                current.Days = 0;
                continue;
            }
            ++m.WorkingDays;
            if (current.Days == 0)
                current.First = d;
            ++current.Days;
            current.Last = d;
            if (current.Days > f.LongestRun.Days) // strictly longer: the earlier of equal runs stays
                f.LongestRun = current;
        }
        m.RestDays = m.Days - m.WorkingDays;
        f.Days += m.Days;
        f.WorkingDays += m.WorkingDays;
        f.RestDays += m.RestDays;
    }
    if (workdayMinutes != NoWorkdayMinutes) {
        f.WorkdayMinutes = workdayMinutes;
        f.YearMinutes = std::int64_t{f.WorkingDays} * workdayMinutes;
        // 241 days of 465 minutes make 112065, so 9338 a month.
        f.MonthlyAverageMinutes = f.YearMinutes / 12; // non-negative: division rounds down
    }
    return f;
}
