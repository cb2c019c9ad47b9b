/*
 * Asks whether single days are rest days and how many lie in a period, against small models built
 * in each test. Weekly rules answer from the date alone, while IsRestDay and CountRestDays also
 * need the day flags of a computed year and see to that computation themselves. No test here calls
 * ComputeYear, so the rules go into the model first and the first query turns them into flags.
 * Dates in early 2020 recur because 5 January is a Sunday.
 */
#include "CalendarModel.h"
#include "RestDayQueries.h"
#include "RuleBuilders.h"
#include "YearComputation.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rules;

namespace {

class RestDayTest : public testing::Test {
protected:
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TCalendarModel& Model() { return *m_model; }
    static TDate D(int y, int m, int d) { return SerialFromYmd(y, m, d); }
};

} // namespace

TEST_F(RestDayTest, WeekdayHeadsDecideWithoutChains)
{
    // A head of 0 makes the weekday a rest day throughout, and -1 leaves it without a rule;
    // neither needs an entry in a chain.
    Model().WeekdayHeads[1] = 0; // every Sunday
    EXPECT_TRUE(IsWeeklyRestDay(Model(), D(2020, 1, 5)));   // Sunday
    EXPECT_FALSE(IsWeeklyRestDay(Model(), D(2020, 1, 4)));  // Saturday, head -1
    EXPECT_TRUE(IsWeeklyRestDay(Model(), FirstDate + 6));   // 1601-01-07, a Sunday
}

TEST_F(RestDayTest, SecondSaturdayCoversDaysEightToFourteen)
{
    AddWeekly(Model(), 7, 2);
    // Saturdays of February 2020: 1, 8, 15, 22, 29; of March 2020: 7, 14, 21, 28.
    const struct {
        int Month, Day;
        bool Rest;
    } kCases[] = {{2, 1, false}, {2, 8, true}, {2, 15, false}, {2, 22, false}, {2, 29, false},
                  {3, 7, false}, {3, 14, true}, {3, 21, false}};
    for (const auto& c : kCases)
        EXPECT_EQ(IsWeeklyRestDay(Model(), D(2020, c.Month, c.Day)), c.Rest) << c.Month << "/" << c.Day;
}

// Week 0 stands for every week of the month, so only the two period ends limit this rule.
TEST_F(RestDayTest, WeeklyPeriodEndsAreInclusive)
{
    // Saturdays from 2020-02-08 to 2020-02-22.
    AddWeekly(Model(), 7, 0, D(2020, 2, 8), D(2020, 2, 22));
    EXPECT_FALSE(IsWeeklyRestDay(Model(), D(2020, 2, 1)));
    EXPECT_TRUE(IsWeeklyRestDay(Model(), D(2020, 2, 8)));
    EXPECT_TRUE(IsWeeklyRestDay(Model(), D(2020, 2, 22)));
    EXPECT_FALSE(IsWeeklyRestDay(Model(), D(2020, 2, 29)));
}

TEST_F(RestDayTest, AnyEntryOfTheChainCovers)
{
    // Two entries chained on one weekday with a gap between them: 28 January 1995 is a fourth
    // Saturday but lies in neither period.
    AddWeekly(Model(), 7, 4, D(1989, 1, 1), D(1992, 4, 30));
    AddWeekly(Model(), 7, 0, D(2002, 4, 1), LastDate);
    EXPECT_TRUE(IsWeeklyRestDay(Model(), D(1990, 1, 27)));  // 4th Saturday
    EXPECT_FALSE(IsWeeklyRestDay(Model(), D(1990, 1, 20))); // 3rd Saturday
    EXPECT_FALSE(IsWeeklyRestDay(Model(), D(1995, 1, 28)));
    EXPECT_TRUE(IsWeeklyRestDay(Model(), D(2003, 1, 4)));
}

TEST_F(RestDayTest, PrecedenceWorkdayThenWeeklyThenHolidayFlag)
{
    Model().WeekdayHeads[1] = 0;
    Model().NationalEntries = {Day(1, 5), Day(1, 8)}; // 2020-01-05 is a Sunday
    Model().WorkingEntries = {Day(1, 12), Day(1, 8)}; // a Sunday and a holiday forced to work
    EXPECT_TRUE(IsRestDay(Model(), D(2020, 1, 5)));   // national on a weekly rest day
    EXPECT_FALSE(IsRestDay(Model(), D(2020, 1, 12))); // weekly rest day, but a working day
    EXPECT_FALSE(IsRestDay(Model(), D(2020, 1, 8)));  // holiday and working day
    EXPECT_FALSE(IsRestDay(Model(), D(2020, 1, 7)));
    // The queries above computed 2020 on demand and left the year before it alone.
    EXPECT_TRUE(Model().YearComputed[2020]);
    EXPECT_FALSE(Model().YearComputed[2019]);
}

TEST_F(RestDayTest, CountOfASingleDayDependsOnTheStartDayOption)
{
    Model().WeekdayHeads[1] = 0;
    const TDate sunday = D(2020, 1, 5);
    const TDate monday = D(2020, 1, 6);
    EXPECT_EQ(CountRestDays(Model(), sunday, sunday, false), 0);
    EXPECT_EQ(CountRestDays(Model(), sunday, sunday, true), 1);
    EXPECT_EQ(CountRestDays(Model(), monday, monday, true), 0);
    // The ends are not swapped here, unlike in SummarizePeriod: swapping would find the Sunday and
    // give 1.
    EXPECT_EQ(CountRestDays(Model(), monday, sunday, true), 0); // reversed period
    EXPECT_EQ(CountRestDays(Model(), LastDate, LastDate, false), 0);
}

TEST_F(RestDayTest, SaturdayToMondayCountsOnlyTheSunday)
{
    Model().WeekdayHeads[1] = 0;
    Model().WeekdayHeads[7] = 0;
    EXPECT_EQ(CountRestDays(Model(), D(2020, 1, 4), D(2020, 1, 6), false), 1);
    EXPECT_EQ(CountRestDays(Model(), D(2020, 1, 4), D(2020, 1, 6), true), 2);
}

TEST_F(RestDayTest, NationalHolidayOnAWeeklyRestDayCountsOnce)
{
    Model().WeekdayHeads[1] = 0;
    Model().NationalEntries = {Day(1, 5)}; // Sunday 2020-01-05; its substitute is Monday the 6th
    // Sunday the 5th has both a weekly and a national reason but adds one; the substitute on the
    // 6th adds the other.
    EXPECT_EQ(CountRestDays(Model(), D(2020, 1, 1), D(2020, 1, 7), true), 2);
}

TEST_F(RestDayTest, IgnoreNationalCountsOnlySpecialAndWeeklyDays)
{
    Model().IgnoreNational = true;
    Model().WeekdayHeads[1] = 0;
    Model().NationalEntries = {Day(1, 5), Day(1, 7)};
    Model().SpecialEntries = {Day(1, 9)};
    // The 5th counts through its weekday, not its national entry, and no substitute follows on the
    // 6th.
    EXPECT_EQ(CountRestDays(Model(), D(2020, 1, 1), D(2020, 1, 10), true), 2); // Sunday 5th and the 9th
}

TEST_F(RestDayTest, YearEndRangeCountsTheSameWhicheverYearCameFirst)
{
    for (bool previousFirst : {true, false}) {
        SCOPED_TRACE(previousFirst);
        Model().ResetForLoad();
        Model().SpecialEntries = {Range(12, 29, 1, 3)};
        // An earlier count computes one of the two years first.
        if (previousFirst)
            CountRestDays(Model(), D(2020, 6, 1), D(2020, 6, 2), false);
        else
            CountRestDays(Model(), D(2021, 6, 1), D(2021, 6, 2), false);
        // Three days in December and three in January. The period touches two years, and the one
        // not yet computed must be added without losing or doubling the shared January days.
        EXPECT_EQ(CountRestDays(Model(), D(2020, 12, 28), D(2021, 1, 5), false), 6);
        EXPECT_TRUE(Model().YearComputed[2020]);
        EXPECT_TRUE(Model().YearComputed[2021]);
    }
}
