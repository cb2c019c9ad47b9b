/*
 * Checks the figures for a span of twelve months that may start in any month: its first and last
 * day, working and rest days by month and in total, the longest run of working days, and the
 * working time. The tests that compute figures fill a fresh model with rules, pass it with a span
 * to ComputeYearFigures and compare the result with hand counts or with CountRestDays. Rules go in
 * before the first computation, because a year's cells are laid when that year is first computed.
 */
#include "CalendarModel.h"
#include "RestDayQueries.h"
#include "RuleBuilders.h"
#include "YearFigures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rules;

namespace {

// Saturdays and Sundays rest, plus whatever a test adds.
std::unique_ptr<TCalendarModel> WeekendModel()
{
    auto model = std::make_unique<TCalendarModel>();
    model->ResetForLoad();
    // Index 1 is Sunday and 7 is Saturday; a head of 0 makes that weekday rest.
    model->WeekdayHeads[1] = 0;
    model->WeekdayHeads[7] = 0;
    return model;
}

TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

} // namespace

TEST(YearFiguresTest, SpanEndsAndRange)
{
    const struct {
        // Year is the year the span starts in, so {2027, 4} ends in 2028, on the day before April
        // comes round again.
        TYearSpan Span;
        TDate First;
        TDate Last;
        bool InRange;
    } kCases[] = {
        {{2027, 1}, D(2027, 1, 1), D(2027, 12, 31), true},
        {{2027, 4}, D(2027, 4, 1), D(2028, 3, 31), true},
        {{2027, 12}, D(2027, 12, 1), D(2028, 11, 30), true},
        {{2027, 3}, D(2027, 3, 1), D(2028, 2, 29), true}, // ends on the leap day
        {{1601, 1}, FirstDate, D(1601, 12, 31), true},
        {{2999, 1}, D(2999, 1, 1), LastDate, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Span.Year * 100 + c.Span.StartMonth);
        EXPECT_EQ(SpanFirstDay(c.Span), c.First);
        EXPECT_EQ(SpanLastDay(c.Span), c.Last);
        EXPECT_EQ(IsSpanInRange(c.Span), c.InRange);
    }
    // A 年度 of 2999 would run into 3000; the months 0 and 13 are no start.
    EXPECT_FALSE(IsSpanInRange({2999, 4}));
    // One year before the table, which begins on 1601/1/1.
    EXPECT_FALSE(IsSpanInRange({1600, 1}));
    EXPECT_FALSE(IsSpanInRange({2027, 0}));
    EXPECT_FALSE(IsSpanInRange({2027, 13}));
}

TEST(YearFiguresTest, MonthsOfAFiscalYearInOrderWithTotals)
{
    auto model = WeekendModel();
    model->SpecialEntries.push_back(Range(12, 29, 1, 3)); // year-end break, over the year end
    // Months[0] is April, the start month, so index 8 below is December 2027 and index 9 is
    // January 2028.
    const TYearFigures f = ComputeYearFigures(*model, {2027, 4});
    EXPECT_EQ(f.Months.front().Year, 2027);
    EXPECT_EQ(f.Months.front().Month, 4);
    EXPECT_EQ(f.Months.back().Year, 2028);
    EXPECT_EQ(f.Months.back().Month, 3);
    EXPECT_EQ(f.Days, 366); // 2028 is a leap year
    int working = 0;
    for (const TMonthFigures& m : f.Months) {
        SCOPED_TRACE(m.Year * 100 + m.Month);
        const TDate first = D(m.Year, m.Month, 1);
        // The month's length doubles as the number of its last day, so a wrong Days would also
        // shift the range counted below.
        const TDate last = D(m.Year, m.Month, m.Days);
        // The final true counts the last day too.
        EXPECT_EQ(m.RestDays, CountRestDays(*model, first, last, true));
        EXPECT_EQ(m.WorkingDays + m.RestDays, m.Days);
        working += m.WorkingDays;
    }
    EXPECT_EQ(f.WorkingDays, working);
    EXPECT_EQ(f.RestDays, f.Days - f.WorkingDays);
    // December 2027: 23 weekdays less 12/29, 12/30, 12/31 (Wed..Fri).
    EXPECT_EQ(f.Months[8].WorkingDays, 20);
    // January 2028: 21 weekdays less 1/3 (Mon).
    EXPECT_EQ(f.Months[9].WorkingDays, 20);
}

TEST(YearFiguresTest, LongestRunWithItsDates)
{
    auto model = WeekendModel();
    // Working Saturday 2027/6/12 and Sunday 2027/6/13 join two working weeks:
    // 6/7 (Mon) .. 6/18 (Fri), twelve days.
    model->WorkingEntries.push_back(Absolute(2027, 6, 12, 2027, 6, 13));
    const TYearFigures f = ComputeYearFigures(*model, {2027, 1});
    EXPECT_EQ(f.LongestRun.Days, 12);
    EXPECT_EQ(f.LongestRun.First, D(2027, 6, 7));
    EXPECT_EQ(f.LongestRun.Last, D(2027, 6, 18));
}

TEST(YearFiguresTest, LongestRunIsTheEarlierOfEqualRuns)
{
    const TYearFigures f = ComputeYearFigures(*WeekendModel(), {2027, 1});
    // The full weeks from 1/4 on tie at five days, so the dates show which of them is kept.
    EXPECT_EQ(f.LongestRun.Days, 5);
    EXPECT_EQ(f.LongestRun.First, D(2027, 1, 4)); // 1/1 is a Friday: a run of one comes first
    EXPECT_EQ(f.LongestRun.Last, D(2027, 1, 8));
}

TEST(YearFiguresTest, LongestRunIsCutAtTheSpanEnds)
{
    // No rest day at all: the run is the whole span, not the whole table.
    auto model = std::make_unique<TCalendarModel>();
    // With no entries or weekday heads, only built-in holidays could break the run; the 4 May rule
    // covers 1986 to 2006, so a span there would not serve here.
    model->ResetForLoad();
    const TYearFigures f = ComputeYearFigures(*model, {2027, 4});
    EXPECT_EQ(f.LongestRun.Days, 366);
    EXPECT_EQ(f.LongestRun.First, D(2027, 4, 1));
    EXPECT_EQ(f.LongestRun.Last, D(2028, 3, 31));
    EXPECT_EQ(f.RestDays, 0);
}

TEST(YearFiguresTest, NoWorkingDayGivesNoRun)
{
    auto model = std::make_unique<TCalendarModel>();
    model->ResetForLoad();
    for (int w = 1; w <= 7; ++w)
        model->WeekdayHeads[static_cast<std::size_t>(w)] = 0;
    // A day length is passed so that the zero minutes below come from having no working days.
    const TYearFigures f = ComputeYearFigures(*model, {2027, 1}, 480);
    EXPECT_EQ(f.LongestRun.Days, 0);
    EXPECT_EQ(f.LongestRun.First, TDate{});
    EXPECT_EQ(f.WorkingDays, 0);
    EXPECT_EQ(f.YearMinutes, 0);
    EXPECT_EQ(f.MonthlyAverageMinutes, 0);
}

TEST(YearFiguresTest, WorkingTimeAndItsMonthlyAverageRoundedDown)
{
    auto model = WeekendModel(); // 2027: 261 weekdays
    const struct {
        int DayMinutes;
        std::int64_t YearMinutes;
        std::int64_t Average;
    } kCases[] = {
        {480, 261 * 480, 10440},   // 8:00 -> 2088 h, 174:00 a month exactly
        {465, 261 * 465, 10113},   // 7:45 -> 121365 min / 12 = 10113.75, rounded down
        {0, 0, 0},
        {MaxWorkdayMinutes, 261 * 1440, 31320},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.DayMinutes);
        const TYearFigures f = ComputeYearFigures(*model, {2027, 1}, c.DayMinutes);
        EXPECT_EQ(f.WorkingDays, 261);
        // Holds for the row with 0 minutes too: a length of zero still counts as given.
        EXPECT_TRUE(f.HasWorkingTime());
        EXPECT_EQ(f.YearMinutes, c.YearMinutes);
        EXPECT_EQ(f.MonthlyAverageMinutes, c.Average);
    }
    // Leaving the argument out is what turns working time off.
    const TYearFigures none = ComputeYearFigures(*model, {2027, 1});
    EXPECT_FALSE(none.HasWorkingTime());
    EXPECT_EQ(none.YearMinutes, 0);
}
