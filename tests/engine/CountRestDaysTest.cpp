#include "CalendarModel.h"
#include "RestDayQueries.h"
#include "RuleBuilders.h"
#include "YearComputation.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace rules;

namespace {

// The count as a plain day-by-day walk: the reference the fast count must equal.
int WalkCount(TCalendarModel& model, TDate from, TDate to, bool includeStartDay)
{
    int count = 0;
    for (TDate d = includeStartDay ? from : from + 1; d <= to; ++d)
        count += IsRestDay(model, d) ? 1 : 0;
    return count;
}

// A random rule set that exercises every kind: over-year ranges, patterns
// (also over the year end), fourth weeks of December, absolute ranges and
// weekly chains with periods.
void LoadRandomRules(TCalendarModel& model, std::mt19937& rng)
{
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    model.ResetForLoad();
    rules::LoadRealisticRules(model);
    model.SpecialEntries.clear();
    model.WorkingEntries.clear();
    auto randomEntry = [&]() {
        const int sYear = pick(1890, 2010);
        const int eYear = sYear + pick(0, 40);
        switch (pick(0, 6)) {
        case 0:
            return Range(pick(11, 12), pick(1, 28), pick(1, 2), pick(1, 28), sYear, eYear);
        case 1:
            return WithPattern(Range(pick(10, 12), pick(1, 28), pick(1, 3), pick(1, 28), sYear, eYear),
                               {pick(1, 5), -pick(1, 5), pick(1, 3)});
        case 2:
            return NthWeek(12, 4, sYear, eYear);
        case 3: {
            const int y = pick(1900, 2090);
            return Absolute(y, pick(1, 12), pick(1, 28), y + pick(0, 3), pick(1, 12), 28);
        }
        case 4: {
            const int y = pick(1900, 2090);
            return WithPattern(Absolute(y, pick(1, 12), pick(1, 28), y + pick(1, 2), 1, 10), {-pick(1, 4), pick(1, 4)});
        }
        case 5:
            return NthWeekday(pick(1, 12), pick(1, 4), pick(1, 7), sYear, eYear);
        default:
            return Day(pick(1, 12), pick(1, 28), sYear, eYear);
        }
    };
    for (int i = 0; i < 6; ++i)
        model.SpecialEntries.push_back(randomEntry());
    for (int i = 0; i < 4; ++i)
        model.WorkingEntries.push_back(randomEntry());
    for (int i = 0; i < 3; ++i) {
        const TDate from = SerialFromYmd(pick(1900, 2080), pick(1, 12), 1);
        AddWeekly(model, pick(2, 6), pick(0, 4), from, from + pick(0, 8000));
    }
    model.IgnoreNational = pick(0, 3) == 0;
}

} // namespace

TEST(CountRestDays, EqualsTheDayByDayWalkOverRandomPeriodsAndRules)
{
    std::mt19937 rng(20261216);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto fast = std::make_unique<TCalendarModel>();
    auto walk = std::make_unique<TCalendarModel>();
    for (int ruleSet = 0; ruleSet < 12; ++ruleSet) {
        const unsigned seed = static_cast<unsigned>(pick(0, 1 << 30));
        std::mt19937 a(seed), b(seed);
        LoadRandomRules(*fast, a);
        LoadRandomRules(*walk, b);
        // The same sequence of periods on both models, so the years are
        // computed in the same lazy order.
        for (int i = 0; i < 60; ++i) {
            const TDate from = SerialFromYmd(pick(1880, 2100), pick(1, 12), pick(1, 28)) + pick(0, 3);
            const TDate to = from + (i % 10 == 0 ? pick(0, 40000) : pick(0, 800));
            const bool includeStart = pick(0, 1) == 1;
            const int expected = WalkCount(*walk, from, std::min(to, LastDate), includeStart);
            ASSERT_EQ(CountRestDays(*fast, from, std::min(to, LastDate), includeStart), expected)
                << "rule set " << ruleSet << " period " << i;
        }
    }
}

TEST(CountRestDays, WholeRangeEqualsTheWalkAndCellChangesAreSeen)
{
    auto fast = std::make_unique<TCalendarModel>();
    auto walk = std::make_unique<TCalendarModel>();
    LoadRealisticRules(*fast);
    LoadRealisticRules(*walk);
    // Count a late span first, so an earlier year's computation later marks
    // cells of years whose totals are already built (12/29-1/3 reaches into
    // January of the next year).
    const TDate from = SerialFromYmd(2021, 1, 1);
    EXPECT_EQ(CountRestDays(*fast, from, from + 10, true), WalkCount(*walk, from, from + 10, true));
    EXPECT_EQ(CountRestDays(*fast, FirstDate, LastDate, true), WalkCount(*walk, FirstDate, LastDate, true));
    EXPECT_EQ(CountRestDays(*fast, FirstDate, LastDate, false), WalkCount(*walk, FirstDate, LastDate, false));
    for (int y = FirstYear; y <= LastYear; ++y)
        ASSERT_TRUE(fast->YearComputed[y]);
}

TEST(CountRestDays, MarksIntoAYearCountedEarlierAreSeen)
{
    auto fast = std::make_unique<TCalendarModel>();
    auto walk = std::make_unique<TCalendarModel>();
    for (auto* m : {fast.get(), walk.get()})
        m->NationalEntries = {Day(12, 31)}; // Sunday 2017-12-31 gives a substitute on 2018-01-01
    const TDate jan1 = SerialFromYmd(2018, 1, 1);
    // 2018 is counted (and its totals built) before 2017 is computed: its
    // substitute day is there all the same (it used to appear only once 2017
    // was computed, so the answer depended on what was asked first).
    EXPECT_EQ(CountRestDays(*fast, jan1, jan1 + 30, true), WalkCount(*walk, jan1, jan1 + 30, true));
    EXPECT_EQ(CountRestDays(*fast, jan1, jan1, true), 1);
    // Computing 2017 changes nothing in 2018.
    const TDate from = SerialFromYmd(2017, 12, 1);
    EXPECT_EQ(CountRestDays(*fast, from, jan1 + 30, true), WalkCount(*walk, from, jan1 + 30, true));
    EXPECT_EQ(CountRestDays(*fast, jan1, jan1, true), 1);
}

// Weekly chains of many overlapping, touching and nested periods, in no order,
// with every week number (5, which the parser never gives, selects the fifth
// such weekday where a month has one): the count laid from the merged periods
// equals the walk of the chains.
TEST(CountRestDays, ManyOverlappingWeeklyPeriodsEqualTheWalk)
{
    std::mt19937 rng(15);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto fast = std::make_unique<TCalendarModel>();
    auto walk = std::make_unique<TCalendarModel>();
    for (int i = 0; i < 400; ++i) {
        const int weekday = pick(2, 7);
        const int n = pick(0, 5);
        const TDate from = SerialFromYmd(pick(1990, 2030), pick(1, 12), pick(1, 28));
        const TDate to = from + (i % 3 == 0 ? pick(0, 3) : pick(0, 900));
        AddWeekly(*fast, weekday, n, from, std::min(to, LastDate));
        AddWeekly(*walk, weekday, n, from, std::min(to, LastDate));
    }
    AddWeekly(*fast, 1, 0, SerialFromYmd(2000, 1, 1), SerialFromYmd(2000, 1, 1));
    AddWeekly(*walk, 1, 0, SerialFromYmd(2000, 1, 1), SerialFromYmd(2000, 1, 1));
    for (const bool includeStart : {true, false}) {
        const TDate from = SerialFromYmd(1989, 12, 25);
        const TDate to = SerialFromYmd(2034, 1, 10);
        EXPECT_EQ(CountRestDays(*fast, from, to, includeStart), WalkCount(*walk, from, to, includeStart));
    }
    for (int i = 0; i < 50; ++i) {
        const TDate from = SerialFromYmd(pick(1990, 2033), pick(1, 12), pick(1, 28));
        const TDate to = from + pick(0, 400);
        ASSERT_EQ(CountRestDays(*fast, from, to, true), WalkCount(*walk, from, to, true)) << i;
    }
}
