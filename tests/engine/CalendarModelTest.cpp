/*
 * Checks the table that holds one cell of flags for each day, and the two ways of resetting it.
 * MarkDay sets flags in the cell of a date, ResetDayTable clears the cells only, and ResetForLoad
 * also puts the year arrays and the weekly chains back to their defaults. Each test works on a
 * model of its own.
 */
#include "CalendarModel.h"
#include "YearComputation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TCalendarModel> NewModel()
{
    return std::make_unique<TCalendarModel>();
}

} // namespace

TEST(CalendarModel, DayIndexCoversTheWholeRange)
{
    EXPECT_EQ(TCalendarModel::DayIndex(FirstDate), 0);
    // The last index is one less than DayCount, as the first date has index 0.
    EXPECT_EQ(TCalendarModel::DayIndex(LastDate), 510973);
    EXPECT_EQ(TCalendarModel::DayCount, 510974);
}

TEST(CalendarModel, ResetForLoadRestoresEveryDefault)
{
    auto model = NewModel();
    MarkDay(*model, true, false, FirstDate);
    MarkDay(*model, false, true, LastDate);
    model->YearComputed[2000] = true;
    // The values set here differ from the defaults of 21 and 23 checked below, so a year left out
    // of the reset would show.
    model->VernalDay[1601] = 20;
    model->AutumnalDay[2999] = 22;
    model->WeekdayHeads[3] = 0;
    model->WeeklyEntryCount = 5;

    model->ResetForLoad();

    for (int i = 0; i < TCalendarModel::DayCount; ++i) {
        const TDayCell& c = model->Cell(i);
        ASSERT_FALSE(c.IsWorkday || c.IsHoliday || c.IsNational) << i;
    }
    for (int y = FirstYear; y <= LastYear; ++y) {
        ASSERT_FALSE(model->YearComputed[y]);
        ASSERT_EQ(model->VernalDay[y], 21);
        ASSERT_EQ(model->AutumnalDay[y], 23);
    }
    // Weekdays count from 1 to 7, and -1 stands for a chain without entries.
    for (int w = 1; w <= 7; ++w)
        EXPECT_EQ(model->WeekdayHeads[static_cast<std::size_t>(w)], -1);
    EXPECT_EQ(model->WeeklyEntryCount, 1);
    EXPECT_EQ(model->WeeklyEntries.size(), 10u);
}

// A reset writes only the span of cells marked since the previous one: marks
// at both ends, then one in the middle after a reset, are all cleared.
TEST(CalendarModel, ResetDayTableClearsEveryMarkWhereverItLies)
{
    auto model = NewModel();
    const struct {
        TDate Date;
        bool AsWorkingDay;
    } kMarkRounds[][2] = {
        {{FirstDate, true}, {LastDate, false}},
        {{SerialFromYmd(2020, 6, 1), false}, {SerialFromYmd(2020, 6, 1), true}},
        {{LastDate, true}, {LastDate - 1, false}},
        {{FirstDate + 1, false}, {FirstDate, true}},
    };
    // The same model serves all rounds, so a span remembered wrongly after one reset would spoil
    // the next. The last two rounds mark the later date first, which means the span must also grow
    // downwards.
    for (const auto& round : kMarkRounds) {
        for (const auto& mark : round)
            MarkDay(*model, mark.AsWorkingDay, !mark.AsWorkingDay, mark.Date);
        model->ResetDayTable();
        // Looks at the whole table and not just the marked days, so a stray mark elsewhere is
        // found too.
        for (int i = 0; i < TCalendarModel::DayCount; ++i) {
            const TDayCell& c = model->Cell(i);
            ASSERT_FALSE(c.IsWorkday || c.IsHoliday || c.IsNational) << i;
        }
    }
}

TEST(CalendarModel, ResetDayTableKeepsRulesAndYearArrays)
{
    auto model = NewModel();
    model->NationalEntries.resize(3);
    model->VernalDay[2020] = 20;
    model->YearComputed[2020] = true;
    MarkDay(*model, false, true, SerialFromYmd(2020, 1, 1));
    model->ResetDayTable();
    EXPECT_FALSE(model->CellOf(SerialFromYmd(2020, 1, 1)).IsHoliday);
    EXPECT_FALSE(model->CellOf(SerialFromYmd(2020, 1, 1)).IsNational);
    EXPECT_EQ(model->NationalEntries.size(), 3u);
    EXPECT_EQ(model->VernalDay[2020], 20);
    // The year still counts as computed although its cells are now blank; this reset does not
    // touch that flag.
    EXPECT_TRUE(model->YearComputed[2020]);
}

TEST(CalendarModel, FlagsAccumulateAndNeverClearEachOther)
{
    auto model = NewModel();
    const TDate d = SerialFromYmd(2020, 5, 5);
    // The second argument marks a national holiday and the first a working day; one cell can carry
    // both.
    MarkDay(*model, false, true, d);
    MarkDay(*model, true, false, d);
    MarkDay(*model, false, false, d); // a later non-national mark keeps IsNational
    const TDayCell& c = model->CellOf(d);
    EXPECT_TRUE(c.IsWorkday);
    EXPECT_TRUE(c.IsHoliday);
    EXPECT_TRUE(c.IsNational);
}

TEST(CalendarModel, MarksOutsideTheRangeAreDropped)
{
    auto model = NewModel();
    // These dates would have the indexes DayCount and -1, just outside the table. The cells at
    // both ends are checked because a mark must not be moved to the nearest valid day either.
    MarkDay(*model, false, true, LastDate + 1);
    MarkDay(*model, true, false, FirstDate - 1);
    EXPECT_FALSE(model->CellOf(LastDate).IsHoliday);
    EXPECT_FALSE(model->CellOf(FirstDate).IsWorkday);
}
