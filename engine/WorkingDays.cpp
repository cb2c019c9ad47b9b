#include "WorkingDays.h"

#include "RestDayQueries.h"

namespace {

// No answer lies further than the whole range away; checked first, so that
// -n never negates the smallest long long.
constexpr long long MaxStep = LastDate - FirstDate;
constexpr int LastIndex = TCalendarModel::DayCount - 1;

// The outcome of the search over the totals: the answer's day index (-1: the
// table ends first) and the day indices [FirstExamined, LastExamined] that the
// walk reads on its way (empty when first > last).
struct TSearch {
    int Index = -1;
    int FirstExamined = 1;
    int LastExamined = 0;
};

// n != 0; the sums must be built.
TSearch Search(const TRestDayTotals& totals, int index, long long n)
{
    TSearch s;
    if (n > 0) {
        if (index == LastIndex)
            return s;
        s.Index = totals.IndexOfWorkingDay(totals.WorkingDaysBefore(index + 1) + n);
        s.FirstExamined = index + 1;
        s.LastExamined = s.Index < 0 ? LastIndex : s.Index;
        return s;
    }
    if (index == 0)
        return s;
    // The day j before index with n working days in [j, index - 1], j itself one.
    s.Index = totals.IndexOfWorkingDay(totals.WorkingDaysBefore(index) + n + 1);
    s.FirstExamined = s.Index < 0 ? 0 : s.Index;
    s.LastExamined = index - 1;
    return s;
}

// Whether the walk over the examined days would read only valid years: then
// it computes nothing and reads what the totals hold.
bool IsReady(const TRestDayTotals& totals, const TSearch& s)
{
    return s.FirstExamined > s.LastExamined ||
           totals.AreYearsValid(TRestDayTotals::YearOfIndex(s.FirstExamined),
                                TRestDayTotals::YearOfIndex(s.LastExamined));
}

std::optional<TDate> DateOfIndex(int index)
{
    if (index < 0)
        return std::nullopt;
    return FirstDate + index;
}

// Makes the totals of the year valid as the walk's first IsRestDay in it
// would (computing the year when it is not), and the sums built.
void PrepareYear(TCalendarModel& model, int year)
{
    TRestDayTotals& totals = model.Totals();
    if (!totals.IsYearValid(year)) {
        const TDate first = FirstDate + TRestDayTotals::YearStartIndex(year);
        CountRestDays(model, first, first, true, year, year);
    }
    totals.BuildSums();
}

// The walk taken a year at a time: each year made valid when the walk reaches
// it, in its order (ascending for n > 0, descending for n < 0), so that a year
// whose computation marks cells of a year already passed changes nothing that
// was read, as in the walk.
std::optional<TDate> StepByYears(TCalendarModel& model, int index, long long n)
{
    const TRestDayTotals& totals = model.Totals();
    if (n > 0) {
        long long left = n;
        for (int i = index + 1; i <= LastIndex;) {
            const int year = TRestDayTotals::YearOfIndex(i);
            const int end = TRestDayTotals::YearStartIndex(year + 1); // one past the year's last day
            PrepareYear(model, year);
            const int before = totals.WorkingDaysBefore(i);
            const long long working = totals.WorkingDaysBefore(end) - before;
            if (working >= left)
                return DateOfIndex(totals.IndexOfWorkingDay(before + left));
            left -= working;
            i = end;
        }
        return std::nullopt;
    }
    long long left = -n;
    for (int i = index - 1; i >= 0;) {
        const int year = TRestDayTotals::YearOfIndex(i);
        const int start = TRestDayTotals::YearStartIndex(year);
        PrepareYear(model, year);
        const int through = totals.WorkingDaysBefore(i + 1);
        const long long working = through - totals.WorkingDaysBefore(start);
        if (working >= left)
            return DateOfIndex(totals.IndexOfWorkingDay(through - left + 1));
        left -= working;
        i = start - 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<TDate> AddWorkingDays(TCalendarModel& model, TDate date, long long n)
{
    if (n > MaxStep || n < -MaxStep)
        return std::nullopt;
    if (n == 0)
        return date;
    TRestDayTotals& totals = model.Totals();
    const int index = TCalendarModel::DayIndex(date);
    if (totals.IsAnyYearValid()) {
        totals.BuildSums();
        const TSearch s = Search(totals, index, n);
        if (IsReady(totals, s))
            return DateOfIndex(s.Index);
    }
    return StepByYears(model, index, n);
}

TWorkingDayStep AddWorkingDaysIfReady(const TCalendarModel& model, TDate date, long long n, TDate& answer)
{
    if (n > MaxStep || n < -MaxStep)
        return TWorkingDayStep::OutOfRange;
    if (n == 0) {
        answer = date;
        return TWorkingDayStep::Answer;
    }
    const TRestDayTotals& totals = model.Totals();
    if (!totals.AreSumsBuilt())
        return TWorkingDayStep::NotReady;
    const TSearch s = Search(totals, TCalendarModel::DayIndex(date), n);
    if (!IsReady(totals, s))
        return TWorkingDayStep::NotReady;
    if (s.Index < 0)
        return TWorkingDayStep::OutOfRange;
    answer = FirstDate + s.Index;
    return TWorkingDayStep::Answer;
}
