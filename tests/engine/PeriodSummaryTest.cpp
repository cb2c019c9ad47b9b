#include "PeriodSummary.h"
#include "RuleBuilders.h"
#include "WorkingDays.h"
#include "YearListing.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

} // namespace

TEST(PeriodSummary, YearsAndMonthsBorrowThirtyDaysAndRoundAtTwentyFour)
{
    const struct {
        TDate From, To;
        int Years, Months;
    } kCases[] = {
        {D(2017, 1, 10), D(2018, 1, 5), 1, 0},   // 11 months and 25 days: 24 or more rounds up
        {D(2017, 1, 1), D(2017, 1, 25), 0, 1},
        {D(2017, 1, 1), D(2017, 1, 24), 0, 0},
        {D(2017, 1, 31), D(2017, 3, 1), 0, 1},   // -30 days borrow 30: 0 days, 1 month
        {D(2000, 2, 29), D(2017, 9, 28), 17, 7}, // 211 months and 29 days
        {FirstDate, LastDate, 1399, 0},          // 16,787 months and 30 days
        {D(2020, 5, 5), D(2020, 5, 5), 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.From << ".." << c.To);
        int years = -1, months = -1;
        YearsAndMonths(c.From, c.To, years, months);
        EXPECT_EQ(years, c.Years);
        EXPECT_EQ(months, c.Months);
    }
}

TEST(PeriodSummary, CountsSharesAndEitherOrder)
{
    auto model = std::make_unique<TCalendarModel>();
    model->WeekdayHeads[1] = 0; // Sundays
    // 2020-01-04 (Sat) .. 2020-01-06 (Mon): Sunday the 5th is the only rest day.
    const TPeriodSummary s = SummarizePeriod(*model, D(2020, 1, 6), D(2020, 1, 4), true);
    EXPECT_EQ(s.From, D(2020, 1, 4));
    EXPECT_EQ(s.To, D(2020, 1, 6));
    EXPECT_EQ(s.Days, 3);
    EXPECT_EQ(s.RestDays, 1);
    EXPECT_EQ(s.WorkingDays, 2);
    EXPECT_EQ(s.RestPercent, 33); // truncated each on its own: 33 + 66 = 99
    EXPECT_EQ(s.WorkingPercent, 66);

    const TPeriodSummary same = SummarizePeriod(*model, D(2020, 1, 5), D(2020, 1, 5), false);
    EXPECT_EQ(same.Days, 0);
    EXPECT_EQ(same.RestPercent, 0);
    EXPECT_EQ(same.WorkingPercent, 0);
    const TPeriodSummary sameCounted = SummarizePeriod(*model, D(2020, 1, 5), D(2020, 1, 5), true);
    EXPECT_EQ(sameCounted.Days, 1);
    EXPECT_EQ(sameCounted.RestPercent, 100);
    EXPECT_EQ(sameCounted.WorkingPercent, 0);

    const TPeriodSummary whole = SummarizePeriod(*model, FirstDate, LastDate, false);
    EXPECT_EQ(whole.Days, 510973);
    EXPECT_EQ(whole.Years, 1399);
}

TEST(WorkingDays, StepsOverRestDaysInBothDirections)
{
    auto model = std::make_unique<TCalendarModel>();
    model->WeekdayHeads[1] = 0;
    model->WeekdayHeads[7] = 0;
    const struct {
        TDate Date;
        long long N;
        std::optional<TDate> Expected;
    } kCases[] = {
        {D(2020, 1, 3), 0, D(2020, 1, 3)},  // Friday, itself
        {D(2020, 1, 4), 0, D(2020, 1, 4)},  // even a rest day
        {D(2020, 1, 3), 1, D(2020, 1, 6)},  // Friday + 1: Monday
        {D(2020, 1, 6), -1, D(2020, 1, 3)}, // Monday - 1: Friday
        {D(2020, 1, 4), 5, D(2020, 1, 10)}, // from Saturday: Mon..Fri
        {D(2020, 1, 1), 10, D(2020, 1, 15)}, // Thu 2, Fri 3, Mon 6 .. Fri 10, Mon 13 .. Wed 15
        {LastDate, 1, std::nullopt},
        {FirstDate + 2, -5, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.Date << " " << c.N);
        EXPECT_EQ(AddWorkingDays(*model, c.Date, c.N), c.Expected);
    }
}

TEST(YearListing, OneLinePerDayWithItsMarks)
{
    auto model = std::make_unique<TCalendarModel>();
    model->NationalEntries = {rules::Day(1, 1), rules::Day(1, 4)};
    model->WorkingEntries = {rules::Day(1, 4), rules::Day(1, 11)};
    model->WeekdayHeads[7] = 0; // Saturdays
    const auto lines2016 = YearListingLines(*model, 2016, "/");
    EXPECT_EQ(lines2016.size(), 3u + 366u);
    EXPECT_EQ(YearListingLines(*model, 2017, "/").size(), 3u + 365u);
    EXPECT_EQ(lines2016[0], "○：休日　○がない日は休みではありません。");
    EXPECT_EQ(lines2016[1], "祝：祝日　休：休日指定、又は祝日　日～土：休む曜日指定　出：出勤日指定");
    EXPECT_EQ(lines2016[2], "");
    const auto lines = YearListingLines(*model, 2020, "/");
    // 2020-01-01 is a Wednesday holiday; the 4th a Saturday holiday forced to work;
    // the 11th a Saturday forced to work; the 18th a plain Saturday.
    EXPECT_EQ(lines[3], "1/1\t○祝休　　");
    EXPECT_EQ(lines[3 + 1], "1/2\t　　　　　");
    EXPECT_EQ(lines[3 + 3], "1/4\t　祝休土出");
    EXPECT_EQ(lines[3 + 10], "1/11\t　　　土出");
    EXPECT_EQ(lines[3 + 17], "1/18\t○　　土　");
    EXPECT_EQ(lines.back().substr(0, 6), "12/31\t");
    // The first and the last year of the table.
    EXPECT_EQ(YearListingLines(*model, 1601, "/").size(), 368u);
    EXPECT_EQ(YearListingLines(*model, 2999, "-")[3].substr(0, 4), "1-1\t");
}
