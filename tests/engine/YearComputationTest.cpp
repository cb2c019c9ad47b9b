#include "CalendarModel.h"
#include "RuleBuilders.h"
#include "YearComputation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <vector>

using namespace rules;

namespace {

struct TYmdKey {
    int Y, M, D;
};

class YearComputationTest : public testing::Test {
protected:
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TCalendarModel& Model() { return *m_model; }

    const TDayCell& Cell(int y, int mo, int d) { return Model().CellOf(SerialFromYmd(y, mo, d)); }

    // Every day of the years [fromYear, toYear] with IsHoliday set, as "y/m/d".
    std::vector<std::string> Holidays(int fromYear, int toYear, bool workdays = false)
    {
        // Days come out in calendar order and without zero padding, so they compare directly with
        // literal lists. With workdays set, IsWorkday is read in place of IsHoliday; a day with
        // both flags appears in either list.
        std::vector<std::string> out;
        for (TDate d = SerialFromYmd(fromYear, 1, 1); d <= SerialFromYmd(toYear, 12, 31) && d <= LastDate; ++d) {
            const TDayCell& c = Model().CellOf(d);
            if (workdays ? c.IsWorkday : c.IsHoliday) {
                const TYmd ymd = YmdFromSerial(d);
                out.push_back(std::to_string(ymd.Year) + "/" + std::to_string(ymd.Month) + "/" +
                              std::to_string(ymd.Day));
            }
        }
        return out;
    }
};

using Days = std::vector<std::string>;

} // namespace

TEST_F(YearComputationTest, SubstituteHolidayFollowsASundayHolidayFrom1973_04_14)
{
    Model().NationalEntries = {Day(4, 29), Day(2, 11)};
    ComputeYear(Model(), 1973);
    // Sunday 29 April 1973 gives Monday 30 April; Sunday 11 February 1973 is before the rule.
    EXPECT_TRUE(Cell(1973, 4, 30).IsHoliday);
    EXPECT_FALSE(Cell(1973, 4, 30).IsNational);
    EXPECT_FALSE(Cell(1973, 2, 12).IsHoliday);
    EXPECT_TRUE(Model().YearComputed[1973]);
}

TEST_F(YearComputationTest, SubstituteDayGoesBehindARunOfNationalHolidays)
{
    // 3 May 2015 is a Sunday; 4 and 5 May are national holidays too.
    Model().NationalEntries = {Day(5, 3), Day(5, 4), Day(5, 5)};
    // From Sunday the 3rd the search passes the 4th and 5th, which are already national, and stops
    // on Wednesday the 6th.
    ComputeYear(Model(), 2015);
    EXPECT_EQ(Holidays(2015, 2015), (Days{"2015/5/3", "2015/5/4", "2015/5/5", "2015/5/6"}));
}

TEST_F(YearComputationTest, SubstituteSearchStopsAtTheEndOfTheTable)
{
    // 29 December 2999 is a Sunday; 29-31 December are all national holidays,
    // so the substitute would fall on 1 January 3000, which has no cell.
    Model().NationalEntries = {Day(12, 29), Day(12, 30), Day(12, 31)};
    ComputeYear(Model(), 2998);
    ComputeYear(Model(), 2999);
    // 2998/1/1: after Sunday 2997/12/29, whose run of holidays ends on 2997/12/31.
    EXPECT_EQ(Holidays(2998, 2999), (Days{"2998/1/1", "2998/12/29", "2998/12/30", "2998/12/31", "2999/1/1", "2999/12/29",
                                          "2999/12/30", "2999/12/31"}));
}

TEST_F(YearComputationTest, MayFourthRuleCovers1986To2006ExceptSundays)
{
    const struct {
        int Year;
        bool Marked;
    } kCases[] = {{1985, false}, {1986, false /* a Sunday */}, {1988, true}, {2006, true}, {2007, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Year);
        ComputeYear(Model(), c.Year);
        EXPECT_EQ(Cell(c.Year, 5, 4).IsHoliday, c.Marked);
        EXPECT_FALSE(Cell(c.Year, 5, 4).IsNational);
    }
}

TEST_F(YearComputationTest, SeptemberDayBetweenTwoNationalHolidays)
{
    // 2015: Monday 21 September (3rd Monday) and Wednesday 23 September (equinox).
    Model().NationalEntries = {NthWeekday(9, 3, 2), Autumnal()};
    ComputeYear(Model(), 2015);
    // The 22nd is in no entry; it becomes a holiday only because the 21st and the 23rd are both
    // national.
    EXPECT_TRUE(Cell(2015, 9, 22).IsHoliday);
    EXPECT_FALSE(Cell(2015, 9, 22).IsNational);

    // Before 1986 the rule does not apply (1981: Monday 21, equinox 23).
    ComputeYear(Model(), 1981);
    EXPECT_FALSE(Cell(1981, 9, 22).IsHoliday);
}

TEST_F(YearComputationTest, SeptemberRuleLooksOnlyAtNationalFlags)
{
    // 21 Sept 2015 is a special holiday, not a national one: 22 stays a working day.
    Model().NationalEntries = {Autumnal()};
    Model().SpecialEntries = {Day(9, 21)};
    ComputeYear(Model(), 2015);
    // The 21st is a holiday, yet without IsNational it cannot serve as one side of the pair.
    EXPECT_TRUE(Cell(2015, 9, 21).IsHoliday);
    EXPECT_FALSE(Cell(2015, 9, 22).IsHoliday);
}

TEST_F(YearComputationTest, IgnoreNationalLeavesOutNationalAndBuiltInRules)
{
    Model().IgnoreNational = true;
    Model().NationalEntries = {NthWeekday(9, 3, 2), Autumnal(), Day(4, 29)};
    Model().SpecialEntries = {Day(8, 15)};
    ComputeYear(Model(), 2015);
    ComputeYear(Model(), 1988);
    // Without the switch, the built-in rules would also mark 22 September 2015 and 4 May 1988.
    EXPECT_EQ(Holidays(2015, 2015), (Days{"2015/8/15"}));
    EXPECT_EQ(Holidays(1988, 1988), (Days{"1988/8/15"}));
}

TEST_F(YearComputationTest, NationalFlagOnlyForDayWeekdayWeekAndEquinoxKinds)
{
    // Ranges and absolute ranges in the national list make holidays without the national flag, so
    // they cannot trigger a rule that looks for it, such as the September one.
    Model().NationalEntries = {Day(1, 1),         NthWeekday(1, 2, 2), NthWeek(8, 2), Vernal(), Range(2, 1, 2, 2),
                               Absolute(2020, 6, 1, 2020, 6, 2)};
    // Vernal() takes its day from this table, so the value has to be in place before the year is
    // computed.
    Model().VernalDay[2020] = 20;
    ComputeYear(Model(), 2020);
    EXPECT_TRUE(Cell(2020, 1, 1).IsNational);
    EXPECT_TRUE(Cell(2020, 1, 13).IsNational); // 2nd Monday
    EXPECT_TRUE(Cell(2020, 8, 9).IsNational);  // 2nd Sunday starts the week
    EXPECT_TRUE(Cell(2020, 8, 15).IsNational);
    EXPECT_TRUE(Cell(2020, 3, 20).IsNational);
    EXPECT_TRUE(Cell(2020, 2, 1).IsHoliday);
    EXPECT_FALSE(Cell(2020, 2, 1).IsNational);
    EXPECT_TRUE(Cell(2020, 6, 2).IsHoliday);
    EXPECT_FALSE(Cell(2020, 6, 2).IsNational);
}

TEST_F(YearComputationTest, YearPrefixLimitsTheYears)
{
    Model().SpecialEntries = {Day(7, 7, 2010, 2012)};
    for (int y : {2009, 2010, 2012, 2013})
        ComputeYear(Model(), y);
    EXPECT_FALSE(Cell(2009, 7, 7).IsHoliday);
    EXPECT_TRUE(Cell(2010, 7, 7).IsHoliday);
    EXPECT_TRUE(Cell(2012, 7, 7).IsHoliday);
    EXPECT_FALSE(Cell(2013, 7, 7).IsHoliday);
}

TEST_F(YearComputationTest, OverYearRangeGivesTheSameDaysInEitherOrder)
{
    // 12/29-1/3 laid for 2020 reaches into 2021; computing 2021 first lays the
    // same January days through the tail of 2020's occurrence.
    for (bool previousFirst : {true, false}) {
        SCOPED_TRACE(previousFirst);
        Model().ResetForLoad();
        Model().SpecialEntries = {Range(12, 29, 1, 3)};
        if (previousFirst) {
            ComputeYear(Model(), 2020);
            ComputeYear(Model(), 2021);
        } else {
            ComputeYear(Model(), 2021);
            ComputeYear(Model(), 2020);
        }
        // The first three days belong to the occurrence that began in December 2019, a year not
        // computed here. Computing a year must therefore look back at the one before it as well as
        // lay its own range.
        EXPECT_EQ(Holidays(2020, 2021), (Days{"2020/1/1", "2020/1/2", "2020/1/3", "2020/12/29", "2020/12/30",
                                              "2020/12/31", "2021/1/1", "2021/1/2", "2021/1/3", "2021/12/29",
                                              "2021/12/30", "2021/12/31"}));
    }
}

TEST_F(YearComputationTest, OverYearRangeEndingInAYearStartsNoOccurrenceAfterIt)
{
    for (bool previousFirst : {true, false}) {
        SCOPED_TRACE(previousFirst);
        Model().ResetForLoad();
        // The year bounds apply to the year in which an occurrence starts. January 2021 is thus
        // marked although 2021 lies outside them, and January 2020 is not, as its occurrence would
        // have started in 2019.
        Model().SpecialEntries = {Range(12, 29, 1, 3, 2020, 2020)};
        if (previousFirst) {
            ComputeYear(Model(), 2020);
            ComputeYear(Model(), 2021);
        } else {
            ComputeYear(Model(), 2021);
            ComputeYear(Model(), 2020);
        }
        EXPECT_EQ(Holidays(2020, 2022), (Days{"2020/12/29", "2020/12/30", "2020/12/31", "2021/1/1", "2021/1/2",
                                              "2021/1/3"}));
    }
}

TEST_F(YearComputationTest, FourthWeekOfDecemberRunsIntoJanuary)
{
    const struct {
        int Year;
        Days Expected;
    } kCases[] = {
        // Fourth Sunday 28 December 2025.
        {2025, {"2025/12/28", "2025/12/29", "2025/12/30", "2025/12/31", "2026/1/1", "2026/1/2", "2026/1/3"}},
        // Fourth Sunday 26 December 2021.
        {2021, {"2021/12/26", "2021/12/27", "2021/12/28", "2021/12/29", "2021/12/30", "2021/12/31", "2022/1/1"}},
        // Fourth Sunday 25 December 2022: nothing runs into January.
        {2022, {"2022/12/25", "2022/12/26", "2022/12/27", "2022/12/28", "2022/12/29", "2022/12/30", "2022/12/31"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Year);
        // Each year lays its own days of the week, in either order.
        for (bool nextFirst : {false, true}) {
            Model().ResetForLoad();
            Model().SpecialEntries = {NthWeek(12, 4)};
            ComputeYear(Model(), nextFirst ? c.Year + 1 : c.Year);
            ComputeYear(Model(), nextFirst ? c.Year : c.Year + 1);
            Days got = Holidays(c.Year, c.Year + 1);
            // Keep only the days around this year end.
            std::erase_if(got, [&](const std::string& s) {
                return s.rfind(std::to_string(c.Year) + "/12/", 0) != 0 &&
                       s.rfind(std::to_string(c.Year + 1) + "/1/", 0) != 0;
            });
            EXPECT_EQ(got, c.Expected) << "next year first: " << nextFirst;
        }
    }
}

TEST_F(YearComputationTest, AbsoluteRangeIsLaidOnceByTheFirstComputedYear)
{
    Model().SpecialEntries = {Absolute(2017, 12, 29, 2018, 1, 3)};
    ComputeYear(Model(), 2018);
    EXPECT_FALSE(Model().SpecialEntries[0].IsActive);
    EXPECT_EQ(Holidays(2017, 2018), (Days{"2017/12/29", "2017/12/30", "2017/12/31", "2018/1/1", "2018/1/2",
                                          "2018/1/3"}));
    ComputeYear(Model(), 2017);
    EXPECT_EQ(Holidays(2017, 2018).size(), 6u);
}

TEST_F(YearComputationTest, EqualEntriesLayOnceAndEqualAbsoluteEntriesAllCountAsLaid)
{
    // A list of many equal lines is laid as one entry; every copy of an
    // absolute range still loses IsActive when the range is laid, while an
    // absolute range that differs in one day waits for its own year.
    Model().SpecialEntries = {Absolute(2017, 12, 30, 2018, 1, 2), Range(5, 1, 5, 2),
                              Absolute(2017, 12, 30, 2018, 1, 2), Range(5, 1, 5, 2),
                              Absolute(2018, 12, 30, 2019, 1, 2), Absolute(2017, 12, 30, 2018, 1, 2)};
    Model().WorkingEntries = {Day(5, 2), Day(5, 2)};
    ComputeYears(Model(), 2017, 2017);
    for (const std::size_t i : {0u, 2u, 5u})
        EXPECT_FALSE(Model().SpecialEntries[i].IsActive) << i;
    EXPECT_TRUE(Model().SpecialEntries[4].IsActive);
    EXPECT_EQ(Holidays(2017, 2018), (Days{"2017/5/1", "2017/5/2", "2017/12/30", "2017/12/31", "2018/1/1", "2018/1/2"}));
    EXPECT_EQ(Holidays(2017, 2017, true), (Days{"2017/5/2"}));
    ComputeYears(Model(), 2018, 2019);
    EXPECT_FALSE(Model().SpecialEntries[4].IsActive);
    EXPECT_EQ(Holidays(2018, 2019), (Days{"2018/1/1", "2018/1/2", "2018/5/1", "2018/5/2", "2018/12/30",
                                          "2018/12/31", "2019/1/1", "2019/1/2", "2019/5/1", "2019/5/2"}));
}

TEST_F(YearComputationTest, WorkPatternRestartsEveryOccurrence)
{
    // The counts repeat in turn through the range: two rest days, three working days, then two and
    // three again, which fills the ten days exactly.
    Model().SpecialEntries = {WithPattern(Range(1, 1, 1, 10), {2, -3})};
    ComputeYear(Model(), 2020);
    ComputeYear(Model(), 2021);
    EXPECT_EQ(Holidays(2020, 2021),
              (Days{"2020/1/1", "2020/1/2", "2020/1/6", "2020/1/7", "2021/1/1", "2021/1/2", "2021/1/6", "2021/1/7"}));
    EXPECT_EQ(Holidays(2020, 2020, true), (Days{"2020/1/3", "2020/1/4", "2020/1/5", "2020/1/8", "2020/1/9",
                                                "2020/1/10"}));
}

TEST_F(YearComputationTest, PatternSignDecidesTheKindInEveryList)
{
    // A negative count in the special list makes working days; a positive
    // count in the working-day list makes rest days.
    Model().SpecialEntries = {WithPattern(Range(3, 1, 3, 2), {-2})};
    Model().WorkingEntries = {WithPattern(Range(4, 1, 4, 2), {2})};
    ComputeYear(Model(), 2020);
    EXPECT_TRUE(Cell(2020, 3, 1).IsWorkday);
    EXPECT_FALSE(Cell(2020, 3, 1).IsHoliday);
    EXPECT_TRUE(Cell(2020, 4, 2).IsHoliday);
    EXPECT_FALSE(Cell(2020, 4, 2).IsWorkday);
}

TEST_F(YearComputationTest, OverYearPatternTailKeepsItsPhase)
{
    // 12/30-1/4 with 1,-1: occurrence of 2020 is rest 30, work 31, rest 1/1,
    // work 1/2, rest 1/3, work 1/4. Computing 2021 first lays the same days.
    for (bool previousFirst : {true, false}) {
        SCOPED_TRACE(previousFirst);
        Model().ResetForLoad();
        // Positions count from 30 December, so 1 January is the third day and takes the positive
        // count again, whichever year is computed first.
        Model().SpecialEntries = {WithPattern(Range(12, 30, 1, 4, 2020, 2020), {1, -1})};
        if (previousFirst)
            ComputeYear(Model(), 2020);
        ComputeYear(Model(), 2021);
        ComputeYear(Model(), 2020);
        EXPECT_EQ(Holidays(2020, 2021), (Days{"2020/12/30", "2021/1/1", "2021/1/3"}));
        EXPECT_EQ(Holidays(2020, 2021, true), (Days{"2020/12/31", "2021/1/2", "2021/1/4"}));
    }
}

TEST_F(YearComputationTest, MissingFebruary29SkipsOnlyThatOccurrence)
{
    Model().SpecialEntries = {Day(2, 29, 2016, 2020), Range(2, 20, 2, 29, 2016, 2020), Day(3, 3, 2016, 2020)};
    // 2017 has no 29 February. The range from 20 February is dropped whole rather than cut off at
    // the 28th, and the entry after it is still laid.
    ComputeYear(Model(), 2017);
    EXPECT_TRUE(Model().YearComputed[2017]);
    EXPECT_EQ(Holidays(2017, 2017), (Days{"2017/3/3"}));
    ComputeYear(Model(), 2020);
    EXPECT_TRUE(Cell(2020, 2, 29).IsHoliday);
    EXPECT_TRUE(Cell(2020, 2, 20).IsHoliday);
}

TEST_F(YearComputationTest, MarksPastTheLastDayAreDropped)
{
    // With the single count 1, every day of the last range is a rest day. 29 December stays free:
    // the week ends on the 28th and the first range begins on the 30th.
    Model().SpecialEntries = {Range(12, 30, 1, 5), NthWeek(12, 4), WithPattern(Range(12, 31, 1, 2), {1})};
    ComputeYear(Model(), 2999);
    // Fourth Sunday of December 2999 is the 22nd.
    // January comes from the tails of 2998's occurrences.
    EXPECT_EQ(Holidays(2999, 2999), (Days{"2999/1/1", "2999/1/2", "2999/1/3", "2999/1/4", "2999/1/5", "2999/12/22", "2999/12/23", "2999/12/24", "2999/12/25", "2999/12/26",
                                          "2999/12/27", "2999/12/28", "2999/12/30", "2999/12/31"}));
}

TEST_F(YearComputationTest, WorkingEntriesComeLastAndKeepOtherFlags)
{
    Model().NationalEntries = {Day(1, 1)};
    Model().WorkingEntries = {Day(1, 1)};
    ComputeYear(Model(), 2020);
    // The flags are kept side by side and the working entry clears nothing; IsRestDay settles the
    // conflict by letting the workday win.
    const TDayCell& c = Cell(2020, 1, 1);
    EXPECT_TRUE(c.IsWorkday);
    EXPECT_TRUE(c.IsHoliday);
    EXPECT_TRUE(c.IsNational);
}

TEST_F(YearComputationTest, InactiveEntriesAreSkipped)
{
    THolidayEntry e = Day(6, 6);
    e.IsActive = false;
    Model().SpecialEntries = {e};
    ComputeYear(Model(), 2020);
    EXPECT_TRUE(Holidays(2020, 2020).empty());
}

// The cells of a year follow from the rules alone, whichever years were
// computed before: a year alone, the year before it first, or the year after
// it first give the same days. With a national holiday on Sunday 31 December
// 2028, 1 January 2029 used to be a substitute day only when 2028 had been
// computed first (and it went to 1 January even when that day was a
// national holiday itself). Every kind of rule over the year end is here.
TEST_F(YearComputationTest, AYearsDaysDoNotDependOnTheOrderOfComputation)
{
    const auto load = [](TCalendarModel& model) {
        model.NationalEntries = {Day(12, 31, 2028, 2028), Day(12, 31, 2034, 2034), Day(1, 1, 2035, 2035),
                                 NthWeek(12, 4, 2040, 2040)};
        model.SpecialEntries = {Range(12, 30, 1, 3, 2042, 2042), WithPattern(Range(12, 20, 1, 10, 2043, 2043), {2, -1}),
                                Absolute(2045, 12, 30, 2046, 1, 4)};
        model.WorkingEntries = {Day(1, 2, 2046, 2046)};
    };
    // The order in which the years are computed, then the year checked.
    const std::vector<std::vector<int>> kOrders = {{0}, {-1, 0}, {0, -1}, {1, 0}, {1, -1, 0}, {-1, 1, 0}};
    for (const int year : {2029, 2035, 2041, 2043, 2044, 2046}) {
        SCOPED_TRACE(year);
        std::vector<std::vector<std::string>> seen;
        for (const auto& order : kOrders) {
            auto model = std::make_unique<TCalendarModel>();
            load(*model);
            for (const int step : order)
                ComputeYear(*model, year + step);
            std::swap(m_model, model);
            seen.push_back(Holidays(year, year));
            seen.back().push_back("working:");
            for (const std::string& d : Holidays(year, year, true))
                seen.back().push_back(d);
            seen.back().push_back("national:");
            for (TDate d = SerialFromYmd(year, 1, 1); d <= SerialFromYmd(year, 12, 31); ++d)
                if (Model().CellOf(d).IsNational)
                    seen.back().push_back(std::to_string(d.Serial()));
            std::swap(m_model, model);
        }
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], seen[0]) << "order " << i;
    }
    // The substitute days themselves, by the law: the first day after the
    // Sunday that is no national holiday.
    load(Model());
    for (const int year : {2029, 2035})
        ComputeYear(Model(), year);
    EXPECT_TRUE(Cell(2029, 1, 1).IsHoliday);  // after Sunday 2028/12/31
    EXPECT_FALSE(Cell(2029, 1, 1).IsNational);
    EXPECT_TRUE(Cell(2035, 1, 2).IsHoliday);  // after Sunday 2034/12/31 and the national 2035/1/1
    EXPECT_FALSE(Cell(2035, 1, 2).IsNational);
}

// Years computed one at a time, as single queries compute them: each costs
// the rules that touch it, not the whole list. 100,000 single days, each in
// one year, over every year of the range: the list used to be prepared again
// for every year (100,000 x 1,399 entries hashed, a minute with the
// sanitizers); now it is prepared once and each year visits its own ~70.
TEST_F(YearComputationTest, EachYearCostsTheRulesThatTouchIt)
{
    std::vector<THolidayEntry> days;
    for (int i = 0; i < 100'000; ++i) {
        const TYmd ymd = YmdFromSerial(FirstDate + (i * 5) % TCalendarModel::DayCount);
        days.push_back(Day(ymd.Month, ymd.Day, ymd.Year, ymd.Year));
    }
    Model().NationalEntries = days;
    const auto start = std::chrono::steady_clock::now();
    for (int year = LastYear; year >= FirstYear; --year)
        ComputeYear(Model(), year);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    // And the days are all there.
    for (int i = 0; i < 100'000; i += 997)
        EXPECT_TRUE(Model().CellOf(FirstDate + (i * 5) % TCalendarModel::DayCount).IsNational) << i;
}
