/*
 * Checks that days, day counts and weekdays cannot be mixed up. The static_asserts do their work
 * while compiling, so a forbidden conversion or operator that becomes possible breaks the build
 * before any test runs. The test at the end checks the values that the permitted arithmetic gives.
 */
#include "DaySerial.h"

#include <gtest/gtest.h>

#include <concepts>
#include <type_traits>

// What the day type refuses is checked by the compiler: each of these
// expressions would compile if TDate were a plain integer.
namespace {

// An expression that does not compile makes the concept false instead of stopping the build, which
// lets a static_assert demand its absence.
template <typename A, typename B>
concept Addable = requires(A a, B b) { a + b; };
template <typename A, typename B>
concept Subtractable = requires(A a, B b) { a - b; };
template <typename A, typename B>
concept Comparable = requires(A a, B b) { a == b; };

} // namespace

static_assert(!std::is_convertible_v<int, TDate>, "a year or a count is not a day");
static_assert(!std::is_convertible_v<TDate, int>, "a day is not a count");
// Checked apart from convertibility, because an assignment operator taking int would allow this
// without any conversion.
static_assert(!std::is_assignable_v<TDate&, int>, "TDate d; d = 2027; must not compile");
static_assert(!Addable<TDate, TDate>, "two days do not add up");
static_assert(std::same_as<decltype(TDate{} - TDate{}), int>, "days between two days are a count");
static_assert(std::same_as<decltype(TDate{} + 1), TDate>, "a day plus a count of days is a day");
static_assert(std::same_as<decltype(1 + TDate{}), TDate>);
static_assert(std::same_as<decltype(TDate{} - 1), TDate>);
static_assert(!Subtractable<int, TDate>, "a count less a day means nothing");
// Guards against concepts that are false for everything, which would let the negative checks pass
// without testing anything.
static_assert(Comparable<TDate, TDate> && Subtractable<TDate, TDate> && Addable<TDate, int>, "the checks above can pass");
static_assert(!std::is_convertible_v<int, TWeekday>, "a weekday is not a number");
static_assert(!std::is_convertible_v<TWeekday, int>);
static_assert(!Comparable<TWeekday, int>, "WeekdayOf(d) == 1 must not compile");
static_assert(!Comparable<TDate, int>, "a day compared with a number must not compile");

TEST(DayTypes, ArithmeticKeepsDaysAndCountsApart)
{
    const TDate newYear = SerialFromYmd(2027, 1, 1);
    const TDate lastDay = SerialFromYmd(2027, 12, 31);
    // 2027 has 365 days, so its first and last day lie 364 apart.
    EXPECT_EQ(lastDay - newYear, 364);
    EXPECT_EQ(newYear + 364, lastDay);
    EXPECT_EQ(lastDay - 364, newYear);
    TDate d = newYear;
    ++d;
    // One day and then 30 more make 31, the length of January, which leads to February 1.
    d += 30;
    EXPECT_EQ(d, SerialFromYmd(2027, 2, 1));
    EXPECT_LT(newYear, d);
    EXPECT_EQ(WeekdayOf(newYear), TWeekday::Friday); // 2027-01-01 is a Friday
    EXPECT_EQ(WeekdayNumber(TWeekday::Sunday), 1);
    EXPECT_EQ(WeekdayFromNumber(7), TWeekday::Saturday);
}
