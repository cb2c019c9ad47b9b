#include "CalendarModel.h"
#include "RestDayQueries.h"
#include "RuleBuilders.h"
#include "WorkingDays.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>

using namespace rules;

namespace {

// The answer as a walk of one day at a time asking IsRestDay of each, which
// computes each year when it first reaches it: the reference the search over
// the running totals must equal, answers and computed years alike.
std::optional<TDate> WalkWorkingDays(TCalendarModel& model, TDate date, long long n)
{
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

// Two models with the same rules: one answered by the search, one by the walk.
struct TPair {
    std::unique_ptr<TCalendarModel> Fast = std::make_unique<TCalendarModel>();
    std::unique_ptr<TCalendarModel> Walk = std::make_unique<TCalendarModel>();

    template <class TLoad>
    explicit TPair(TLoad load)
    {
        load(*Fast);
        load(*Walk);
    }
    // Both models asked the same question, in the same order of questions.
    void Expect(TDate date, long long n)
    {
        const std::optional<TDate> expected = WalkWorkingDays(*Walk, date, n);
        ASSERT_EQ(AddWorkingDays(*Fast, date, n), expected) << "date " << date << " n " << n;
    }
    // Every cell and every computed year alike: the search computed what the walk did.
    void ExpectSameModel() const
    {
        for (int y = FirstYear; y <= LastYear; ++y)
            ASSERT_EQ(Fast->YearComputed[y], Walk->YearComputed[y]) << y;
        for (int i = 0; i < TCalendarModel::DayCount; ++i) {
            const TDayCell& a = Fast->Cell(i);
            const TDayCell& b = Walk->Cell(i);
            ASSERT_TRUE(a.IsHoliday == b.IsHoliday && a.IsWorkday == b.IsWorkday && a.IsNational == b.IsNational)
                << FirstDate + i;
        }
    }
};

// Rules whose years change each other's cells when computed out of order: a
// year-end range, a substitute holiday out of 31 December, a work pattern over
// the year end, an absolute range over three years and weekly chains.
void LoadCrossYearRules(TCalendarModel& model)
{
    LoadRealisticRules(model);
    model.NationalEntries.push_back(Day(12, 31, 1990, 2040));
    model.SpecialEntries.push_back(WithPattern(Range(12, 20, 1, 10, 1700, 1720), {2, -1, 1}));
    model.SpecialEntries.push_back(Absolute(2100, 11, 1, 2102, 2, 28));
    model.WorkingEntries.push_back(Range(12, 30, 1, 2, 2500, 2510));
    AddWeekly(model, 4, 0, SerialFromYmd(1650, 3, 1), SerialFromYmd(1660, 2, 28));
}

} // namespace

TEST(WorkingDays, EqualsTheWalkOnEveryDayOfTheRange)
{
    TPair pair(LoadCrossYearRules);
    // Every day, ascending, with short steps both ways; N = 0 gives each day
    // itself, rest days included; the walks off both ends of the table end
    // without an answer.
    for (TDate d = FirstDate; d <= LastDate; ++d)
        for (const long long n : {0LL, 1LL, -1LL, 2LL, -3LL, 9LL, -9LL})
            pair.Expect(d, n);
    pair.ExpectSameModel();
}

TEST(WorkingDays, EqualsTheWalkForLongStepsInAnyOrder)
{
    // Descending days first, so that every backward step computes years in
    // the opposite order to the counts before it.
    TPair pair(LoadCrossYearRules);
    for (TDate d = LastDate; d >= FirstDate; d -= 997)
        for (const long long n : {-500LL, 500LL, -5000LL, 5000LL, 37LL})
            pair.Expect(d, n);
    pair.ExpectSameModel();

    std::mt19937 rng(20270103);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TPair random(LoadCrossYearRules);
    for (int i = 0; i < 300; ++i) {
        const TDate d = FirstDate + pick(0, LastDate - FirstDate);
        const long long n = i % 50 == 0 ? pick(-400000, 400000) : pick(-6000, 6000);
        random.Expect(d, n);
    }
    random.ExpectSameModel();
}

TEST(WorkingDays, RangeEndsAndTheLongestSteps)
{
    TPair pair(LoadCrossYearRules);
    constexpr long long kRange = LastDate - FirstDate;
    // Ends of the table both ways and steps that reach past them.
    const struct {
        TDate Date;
        long long N;
    } kCases[] = {
        {LastDate, 1},        {LastDate, 0},         {LastDate, -1},        {FirstDate, -1},
        {FirstDate, 0},       {FirstDate, 1},        {LastDate, kRange},    {LastDate, -kRange},
        {FirstDate, kRange},  {FirstDate, -kRange},  {LastDate, kRange + 1}, {FirstDate, -kRange - 1},
        {FirstDate, 9'000'000'000'000'000'000LL},     {LastDate, -9'000'000'000'000'000'000LL},
        {LastDate, -365000},  {FirstDate, 365000},   {LastDate - 3, 2},     {FirstDate + 3, -2},
    };
    for (const auto& c : kCases)
        pair.Expect(c.Date, c.N);
    // Every working day of the table reached from the other end: the count
    // of working days minus one steps from the first working day to the last.
    const std::optional<TDate> first =
        IsRestDay(*pair.Fast, FirstDate) ? AddWorkingDays(*pair.Fast, FirstDate, 1) : std::optional<TDate>(FirstDate);
    ASSERT_TRUE(first);
    const int working = (LastDate - FirstDate + 1) - CountRestDays(*pair.Fast, FirstDate, LastDate, true);
    const std::optional<TDate> last = AddWorkingDays(*pair.Fast, *first, working - 1);
    ASSERT_TRUE(last);
    EXPECT_FALSE(AddWorkingDays(*pair.Fast, *first, working));
    EXPECT_EQ(AddWorkingDays(*pair.Fast, *last, -(working - 1)), first);
    EXPECT_EQ(AddWorkingDays(*pair.Fast, LastDate, -1), WalkWorkingDays(*pair.Walk, LastDate, -1));
}

TEST(WorkingDays, ConcurrentAnswerWaitsForYearsNotReady)
{
    auto model = std::make_unique<TCalendarModel>();
    LoadCrossYearRules(*model);
    TDate answer;
    const TDate d = SerialFromYmd(2026, 12, 25);
    EXPECT_EQ(AddWorkingDaysIfReady(*model, d, 10, answer), TWorkingDayStep::NotReady);
    EXPECT_EQ(AddWorkingDaysIfReady(*model, d, 0, answer), TWorkingDayStep::Answer);
    EXPECT_EQ(answer, d);
    EXPECT_EQ(AddWorkingDaysIfReady(*model, d, LastDate - FirstDate + 1, answer), TWorkingDayStep::OutOfRange);
    const std::optional<TDate> expected = AddWorkingDays(*model, d, 10);
    PrepareConcurrentCounts(*model);
    ASSERT_EQ(AddWorkingDaysIfReady(*model, d, 10, answer), TWorkingDayStep::Answer);
    EXPECT_EQ(answer, expected);
    // 2026 and 2027 are computed, 2028 is not.
    EXPECT_EQ(AddWorkingDaysIfReady(*model, d, 400, answer), TWorkingDayStep::NotReady);
    EXPECT_EQ(AddWorkingDaysIfReady(*model, d, -10, answer), TWorkingDayStep::Answer);
    EXPECT_EQ(AddWorkingDaysIfReady(*model, FirstDate + 5, -10, answer), TWorkingDayStep::NotReady);
    CountRestDays(*model, FirstDate, LastDate, true);
    PrepareConcurrentCounts(*model);
    EXPECT_EQ(AddWorkingDaysIfReady(*model, FirstDate + 5, -10, answer), TWorkingDayStep::OutOfRange);
    EXPECT_EQ(AddWorkingDaysIfReady(*model, d, 400, answer), TWorkingDayStep::Answer);
    EXPECT_EQ(answer, AddWorkingDays(*model, d, 400));
}
