#include "WorkingDays.h"

#include "RestDayQueries.h"

std::optional<TDate> AddWorkingDays(TCalendarModel& model, TDate date, long long n)
{
    // No answer lies further than the whole range away; checked first, so
    // that -n below never negates the smallest long long.
    constexpr long long kRange = LastDate - FirstDate;
    if (n > kRange || n < -kRange)
        return std::nullopt;
    const int step = n < 0 ? -1 : 1;
    long long left = n < 0 ? -n : n;
    TDate d = date;
    while (left > 0) {
        d += step;
        if (d < FirstDate || d > LastDate)
            return std::nullopt;
        if (!IsRestDay(model, d))
            --left;
    }
    return d;
}
