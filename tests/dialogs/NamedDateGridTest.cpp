/*
 * Checks a grid of named dates that is filled from lines of the form "name,expression" and gives
 * them back as lines. Rows count from 1, and row 1 holds today's entry, which can be neither
 * deleted nor pushed down. The tests fill a grid through Filled, change it by SetText, InsertRow
 * or DeleteRow where needed, and then read the rows, the refusals, the marks or the entry lines.
 */
#include "NamedDateGrid.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TNamedDateGrid Filled(const QStringList& list)
{
    TNamedDateGrid grid;
    grid.Fill(list);
    return grid;
}

// Line n becomes row n, so the fourth line, which has no comma, leaves row 4 empty between two
// filled rows.
const QStringList kList = {"今日,Today", "誕生日,1990/4/1", "ABC,*/1/1", "abc", "次の誕生日,@/4/1"};

} // namespace

TEST(NamedDateGrid, RowsFollowTheListThenOneHundredEmptyRows)
{
    const TNamedDateGrid grid = Filled(kList);
    ASSERT_EQ(grid.RowCount(), 5 + 100);
    EXPECT_EQ(grid.Name(1), QStringLiteral("今日"));
    EXPECT_EQ(grid.Expression(1), QStringLiteral("Today"));
    EXPECT_EQ(grid.Name(2), QStringLiteral("誕生日"));
    EXPECT_EQ(grid.Expression(2), QStringLiteral("1990/4/1"));
    EXPECT_TRUE(grid.IsEmpty(4)); // a line without a comma has neither name nor expression
    EXPECT_EQ(grid.Name(5), QStringLiteral("次の誕生日"));
    for (int row = 6; row <= grid.RowCount(); ++row)
        EXPECT_TRUE(grid.IsEmpty(row)) << row;
}

TEST(NamedDateGrid, RowOfTodayIsLockedAndDeleteNeedsAnEntryRowWithText)
{
    const TNamedDateGrid grid = Filled(kList);
    EXPECT_TRUE(TNamedDateGrid::IsLocked(1));
    EXPECT_FALSE(TNamedDateGrid::IsLocked(2));
    const struct {
        int Row;
        // Rows 0 and 106 lie just outside the 105 rows, row 1 has text but is locked, and rows 4
        // and 6 are empty.
        bool Enabled;
    } kCases[] = {{0, false}, {1, false}, {2, true}, {4, false}, {5, true}, {6, false}, {106, false}};
    for (const auto& c : kCases)
        EXPECT_EQ(grid.DeleteEnabled(c.Row), c.Enabled) << c.Row;
}

TEST(NamedDateGrid, NamesAreUniqueWithoutRegardToCaseAndHoldNoEquals)
{
    // The list ends at row 3, so row 4 stands for a new entry, while row 3 tests a name against
    // itself.
    const TNamedDateGrid grid = Filled({"今日,Today", "誕生日,1990/4/1", "Abc,*/1/1"});
    const struct {
        const char* Case;
        int Row;
        const char* Name;
        const char* Refusal;
    } kCases[] = {
        {"new name", 4, "退職日", ""},
        {"empty name", 4, "", ""},
        {"same name in another row", 4, "誕生日", "名前 \"誕生日\" は既にあります。名前の大文字と小文字は区別しません。"},
        {"differs only in case", 4, "ABC", "名前 \"ABC\" は既にあります。名前の大文字と小文字は区別しません。"},
        {"the row's own name in other letters", 3, "abc", ""},
        {"the name of today's row", 4, "今日", "名前 \"今日\" は既にあります。名前の大文字と小文字は区別しません。"},
        {"equals sign", 4, "a=b", "名前に \"=\" を含めることはできません。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(grid.NameRefusal(c.Row, QString::fromUtf8(c.Name)), QString::fromUtf8(c.Refusal));
    }
}

TEST(NamedDateGrid, NamesTheGridCannotKeepApartAreMarkedUntilChanged)
{
    TNamedDateGrid grid = Filled({"今日,Today", "ABC,*/1/1", "abc,*/2/1", "x=y,*/3/1", "誕生日,1990/4/1"});
    EXPECT_EQ(grid.MarkedNames(), (QStringList{"ABC", "abc", "x=y"}));
    EXPECT_TRUE(grid.IsMarked(2));
    EXPECT_FALSE(grid.IsMarked(5));
    EXPECT_EQ(grid.MarkedNamesMessage(),
              QStringLiteral("大文字と小文字だけが違う名前と \"=\" を含む名前は使えません。印の付いた名前を変更するか"
                             "削除するまで保存できません。\n\"ABC\"、\"abc\"、\"x=y\""));
    // Renaming row 3 also clears the mark on "ABC" in row 2, because a mark depends on the other
    // rows and not just on its own text.
    grid.SetText(TNamedDateGrid::NameColumn, 3, QStringLiteral("abd"));
    EXPECT_EQ(grid.MarkedNames(), (QStringList{"x=y"}));
    grid.DeleteRow(4);
    EXPECT_TRUE(grid.MarkedNames().isEmpty());
    EXPECT_TRUE(grid.MarkedNamesMessage().isEmpty());
}

TEST(NamedDateGrid, EntryLinesAreTheCompleteRowsInRowOrderAsTyped)
{
    // 30 February does not exist, yet the line must come back as typed.
    TNamedDateGrid grid = Filled({"今日,Today", "誕生日,1990/4/1", "壊れた日,2026/2/30"});
    // Row 4 gets only a name and row 5 only an expression, so both are left out; the empty row 6
    // does not end the list before row 7.
    grid.SetText(TNamedDateGrid::NameColumn, 4, QStringLiteral("名前だけ"));
    grid.SetText(TNamedDateGrid::ExpressionColumn, 5, QStringLiteral("*/5/5"));
    grid.SetText(TNamedDateGrid::NameColumn, 7, QStringLiteral("A#b"));
    grid.SetText(TNamedDateGrid::ExpressionColumn, 7, QStringLiteral("*/7/7"));
    EXPECT_EQ(grid.EntryLines(), (QStringList{"誕生日,1990/4/1", "壊れた日,2026/2/30", "A#b,*/7/7"}));
}

TEST(NamedDateGrid, RowsAreInsertedAndDeletedBelowTodayOnly)
{
    TNamedDateGrid grid = Filled({"今日,Today", "誕生日,1990/4/1"});
    EXPECT_EQ(grid.InsertRow(1), 2); // never above the first entry
    EXPECT_TRUE(grid.IsEmpty(2));
    EXPECT_EQ(grid.Name(3), QStringLiteral("誕生日"));
    // The new blank row takes number 3 and pushes 誕生日 down to row 4, the row deleted below.
    EXPECT_EQ(grid.InsertRow(3), 3);
    EXPECT_EQ(grid.RowCount(), 2 + 100 + 2);
    grid.DeleteRow(1);
    EXPECT_EQ(grid.Name(1), QStringLiteral("今日"));
    grid.DeleteRow(4);
    EXPECT_EQ(grid.RowCount(), 2 + 100 + 1);
    // Today's row is still there but does not count as an entry line.
    EXPECT_TRUE(grid.EntryLines().isEmpty());
}
