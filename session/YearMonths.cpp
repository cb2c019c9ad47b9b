/*
 * Deals one date-ordered list of named days out to the twelve months of a year's figures, copying
 * each month's counts from those figures.
 */
#include "YearMonths.h"

#include "Session.h"
#include "YearFigures.h"

std::array<TYearMonth, 12> BuildYearMonths(TSession& session, const TYearFigures& figures)
{
    TNamedRestDayOptions options;
    options.IncludeWeekly = true;
    options.IncludeWorking = true;
    const std::vector<TNamedRestDay> days = NamedRestDays(session.Model(), session.Lines(), YearOf(figures.First),
                                                          YearOf(figures.Last), options);
    std::array<TYearMonth, 12> months;
    auto next = days.begin();
    for (std::size_t i = 0; i < figures.Months.size(); ++i) {
        const TMonthFigures& m = figures.Months[i];
        TYearMonth& month = months[i];
        month.Year = m.Year;
        month.Month = m.Month;
        month.WorkingDays = m.WorkingDays;
        month.RestDays = m.RestDays;
        const TDate first = SerialFromYmd(m.Year, m.Month, 1);
        // A 30-day month ends at first + 29.
        const TDate last = first + (m.Days - 1);
        // The list covers whole calendar years, so a 年度 from April first skips January to March;
        // next never goes back, as months and days both ascend.
        while (next != days.end() && next->Date < first)
            ++next;
        for (; next != days.end() && next->Date <= last; ++next)
            month.Days.push_back(*next);
    }
    return months;
}
