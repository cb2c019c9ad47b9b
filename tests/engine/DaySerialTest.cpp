/*
 * Checks the conversions between calendar dates, day serials and weekdays. A table of known dates
 * fixes the absolute values, and a walk over the whole range then shows that each day follows from
 * the one before, so an error between the fixed dates cannot hide. Separate tables cover which
 * dates are valid and how the days of a month fall into weeks.
 */
#include "DaySerial.h"

#include <gtest/gtest.h>

TEST(DaySerial, AnchorsOfTheRange)
{
    const struct {
        int Year, Month, Day;
        TDate Serial;
        TWeekday Weekday;
    } kCases[] = {
        {1899, 12, 30, TDate{0}, TWeekday::Saturday}, // the epoch
        {1899, 12, 29, TDate{-1}, TWeekday::Friday},  // an ordinary date before the epoch
        {1601, 1, 1, FirstDate, TWeekday::Monday},
        {2999, 12, 31, LastDate, TWeekday::Tuesday},
        {1973, 4, 14, SubstituteHolidayStart, TWeekday::Saturday},
        {2026, 12, 16, TDate{46372}, TWeekday::Wednesday},
        {2000, 2, 29, TDate{36585}, TWeekday::Tuesday},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.Year << "/" << c.Month << "/" << c.Day);
        EXPECT_EQ(SerialFromYmd(c.Year, c.Month, c.Day), c.Serial);
        EXPECT_EQ(WeekdayOf(c.Serial), c.Weekday);
        const TYmd ymd = YmdFromSerial(c.Serial);
        EXPECT_EQ(ymd.Year, c.Year);
        EXPECT_EQ(ymd.Month, c.Month);
        EXPECT_EQ(ymd.Day, c.Day);
    }
}

// Walks every day of 1601..2999: the serial and the weekday both step by one,
// and the calendar fields step as a calendar does.
TEST(DaySerial, EveryDayOfTheRangeStepsByOne)
{
    TYmd prev = YmdFromSerial(FirstDate);
    int prevWeekday = WeekdayNumber(WeekdayOf(FirstDate));
    for (TDate d = FirstDate + 1; d <= LastDate; ++d) {
        const TYmd cur = YmdFromSerial(d);
        const int weekday = WeekdayNumber(WeekdayOf(d));
        // Weekday numbers run from 1 to 7 and wrap: after 7 comes 7 % 7 + 1 = 1.
        ASSERT_EQ(weekday, prevWeekday % 7 + 1) << d;
        ASSERT_EQ(SerialFromYmd(cur.Year, cur.Month, cur.Day), d);
        ASSERT_EQ(YearOf(d), cur.Year);
        if (cur.Day != 1) {
            ASSERT_EQ(cur.Day, prev.Day + 1) << d;
            ASSERT_EQ(cur.Month, prev.Month);
        } else {
            // A new month may start only after the last day of the previous one, so a month cut
            // short or run too long fails here.
            ASSERT_EQ(prev.Day, DaysInMonth(prev.Year, prev.Month)) << d;
            // December wraps to January: 12 % 12 + 1 = 1, and the year goes up in that case alone.
            ASSERT_EQ(cur.Month, prev.Month % 12 + 1);
            ASSERT_EQ(cur.Year, prev.Year + (prev.Month == 12 ? 1 : 0));
        }
        prev = cur;
        prevWeekday = weekday;
    }
    EXPECT_EQ(prev.Year, 2999);
}

// 1900 is no leap year, being divisible by 100 but not by 400, while 2000 is. The year 9999 counts
// as valid although it lies beyond LastDate, so validity does not imply a date within the range.
TEST(DaySerial, ValidityFollowsTheGregorianCalendar)
{
    const struct {
        int Year, Month, Day;
        bool Valid;
    } kCases[] = {
        {2016, 2, 29, true}, {2017, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
        {2020, 2, 30, false}, {2020, 4, 31, false}, {2020, 13, 1, false}, {2020, 0, 1, false},
        {2020, 1, 0, false}, {9999, 12, 31, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.Year << "/" << c.Month << "/" << c.Day);
        EXPECT_EQ(IsValidYmd(c.Year, c.Month, c.Day), c.Valid);
        // A recognisable start value, to show that a failed TryMakeDate leaves its output
        // untouched.
        TDate out{12345};
        EXPECT_EQ(TryMakeDate(c.Year, c.Month, c.Day, out), c.Valid);
        if (!c.Valid) {
            EXPECT_EQ(out, TDate{12345});
        }
    }
}

TEST(DaySerial, WeekOfMonthSplitsDaysIntoSevens)
{
    const struct {
        int Day, Week;
    } kCases[] = {{1, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}, {21, 3}, {22, 4}, {28, 4}, {29, 5}, {31, 5}};
    for (const auto& c : kCases)
        EXPECT_EQ(WeekOfMonth(c.Day), c.Week) << c.Day;
}
