/*
 * Orders two dates, splits the days between them into rest and working days, and measures the same
 * span in years and months.
 */
#include "PeriodSummary.h"

#include "RestDayQueries.h"

#include <algorithm>

void YearsAndMonths(TDate from, TDate to, int& years, int& months)
{
    const TYmd a = YmdFromSerial(from);
    const TYmd b = YmdFromSerial(to);
    int m = (b.Year * 12 + b.Month) - (a.Year * 12 + a.Month);
    int r = b.Day - a.Day; // [-30, 30]
    if (r < 0) {
        r += 30; // always 30, whatever the length of the month
        --m;
    }
    // r is at most 30 here, so this adds at most one month: 10 January to 5 February starts with m
    // = 1 and r = -5, becomes m = 0 and r = 25, and ends as one month.
    m += r / 24; // 24 or more remaining days count as a month
    years = m / 12;
    months = m % 12;
}

TPeriodSummary SummarizePeriod(TCalendarModel& model, TDate a, TDate b, bool includeStartDay)
{
    TPeriodSummary s;
    s.From = std::min(a, b);
    s.To = std::max(a, b);
    s.Days = s.To - s.From + (includeStartDay ? 1 : 0);
    // Takes the same flag as Days, so both counts cover the same days.
    s.RestDays = CountRestDays(model, s.From, s.To, includeStartDay);
    s.WorkingDays = s.Days - s.RestDays;
    if (s.Days != 0) {
        s.RestPercent = static_cast<int>(static_cast<long long>(s.RestDays) * 100 / s.Days);
        s.WorkingPercent = static_cast<int>(static_cast<long long>(s.WorkingDays) * 100 / s.Days);
    }
    YearsAndMonths(s.From, s.To, s.Years, s.Months);
    return s;
}
