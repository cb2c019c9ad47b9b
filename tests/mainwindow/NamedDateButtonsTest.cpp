/*
 * Checks how the named-date buttons and the period texts behave without a real window. The fixture
 * loads a small list of definitions under a fixed clock, fills a from and a to group, and routes
 * each group's OnClick to the object under test. A selection then travels from the group through
 * Click to a host that records date and phrase, while messages are recorded beside it. The menu
 * tests depend on order: OpenPopup first picks the button that the next move, add or delete works
 * on. The PeriodTexts tests need none of this and only compare the strings made from a given
 * summary and locale.
 */
#include "ButtonGroup.h"
#include "DefinitionLoader.h"
#include "FixedClock.h"
#include "NamedDateButtons.h"
#include "NamedDates.h"
#include "PeriodTexts.h"
#include "RecordedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

// Records what the window would show for each side.
class TRecordedHost : public TNamedDateHost {
public:
    // Group keeps the address of the fixture's own group, so a test can tell the from side from
    // the to side by comparing pointers.
    struct TShown {
        const TButtonGroup* Group;
        TDate Date;
        QString Phrase;
    };
    void ShowNamedDate(TButtonGroup& group, TDate date, const QString& phrase) override
    {
        Shown.append({&group, date, phrase});
    }
    QList<TShown> Shown;
};

// The order of the members matters: C++ constructs them as declared, and m_buttons is built from
// the dates, messages, groups and host above it, as m_dates is from the clock.
class NamedDateButtonsTest : public testing::Test {
protected:
    // Every relative date below is counted from this day. 1 April 2026 is already past, so "@/4/1"
    // gives 2027-04-01.
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TNamedDates m_dates{m_clock, DefinitionCollator()};
    TRecordedMessageBoxes m_messages;
    TButtonGroup m_from;
    TButtonGroup m_to;
    TRecordedHost m_host;
    TNamedDateButtons m_buttons{m_dates, m_messages, m_from, m_to, m_host};

    void SetUp() override
    {
        // One definition of each kind: today, a fixed date, the next such day, this year's and
        // next year's. The last has a valid form but names a day that does not exist, and it still
        // stays in the list, as the popup test shows.
        Load({QStringLiteral("今日,Today"), QStringLiteral("誕生日,1990/4/1"), QStringLiteral("次の誕生日,@/4/1"),
              QStringLiteral("今年の元旦,*/1/1"), QStringLiteral("来年の元旦,*+1/1/1"),
              QStringLiteral("壊れた日,2026/2/30")});
        m_from.SetItems({QStringLiteral("今日"), QStringLiteral("誕生日"), QStringLiteral("今年の元旦")});
        m_to.SetItems({QStringLiteral("今日"), QStringLiteral("次の誕生日"), QStringLiteral("来年の元旦")});
        // From here on SetItemIndex on a group acts like a user's click. SetItemIndexSilently is
        // the way to prepare a selection without running these handlers.
        m_from.OnClick = [this] { m_buttons.Click(m_from); };
        m_to.OnClick = [this] { m_buttons.Click(m_to); };
        // Drops whatever loading the list reported, so that tests can compare the recorded
        // messages with exactly what their own steps cause.
        m_messages.Shown.clear();
    }

    // Puts the raw lines in place first, because LoadNamedDates takes no lines itself. Tests call
    // it again to swap the list in mid-test; the groups keep their buttons until something updates
    // them.
    void Load(const QStringList& lines)
    {
        m_dates.NamedDateList = lines;
        m_dates.LoadNamedDates(m_messages);
    }
};

} // namespace

TEST_F(NamedDateButtonsTest, ClickShowsTheNamedDateWithItsPhrase)
{
    // Position 1 is 次の誕生日. The phrase is the button's name plus the side's ending, まで for the to
    // group and から for the from group.
    m_to.SetItemIndex(1);
    ASSERT_EQ(m_host.Shown.size(), 1);
    EXPECT_EQ(m_host.Shown[0].Group, &m_to);
    EXPECT_EQ(m_host.Shown[0].Date, D(2027, 4, 1));
    EXPECT_EQ(m_host.Shown[0].Phrase, QStringLiteral("次の誕生日まで"));
    m_from.SetItemIndex(1);
    EXPECT_EQ(m_host.Shown.last().Phrase, QStringLiteral("誕生日から"));
    // Selecting the same position again, or none, runs nothing.
    m_from.SetItemIndex(1);
    m_from.SetItemIndex(-1);
    EXPECT_EQ(m_host.Shown.size(), 2);
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(NamedDateButtonsTest, UnknownOrBrokenDatesFallBackToToday)
{
    // Three cases side by side: a name that resolves, a name the list does not have, and a name
    // whose definition is broken. The last two give different messages but end in the same state.
    m_from.SetItems({QStringLiteral("今日"), QStringLiteral("無い日"), QStringLiteral("壊れた日")});
    m_from.SetItemIndex(1);
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("日付が定義されていません。追加して下さい。")});
    EXPECT_EQ(m_from.ItemIndex(), 0);
    EXPECT_EQ(m_host.Shown.last().Date, D(2026, 12, 16));
    EXPECT_EQ(m_host.Shown.last().Phrase, QStringLiteral("今日から"));

    m_messages.Shown.clear();
    m_from.SetItemIndex(2);
    // The message quotes the whole definition line, not just the name, so the user can find the
    // entry to correct.
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("日付の定義 \"壊れた日,2026/2/30\" に誤りがあります。")});
    EXPECT_EQ(m_from.ItemIndex(), 0);
    EXPECT_EQ(m_host.Shown.last().Date, D(2026, 12, 16));
}

TEST_F(NamedDateButtonsTest, GroupWithoutTodayFallsBackWithoutSelection)
{
    // With no "今日" button there is no position to fall back to. The host still gets today's date,
    // but the selection is cleared and the phrase is empty.
    m_from.SetItems({QStringLiteral("無い日")});
    m_from.SetItemIndex(0);
    EXPECT_EQ(m_from.ItemIndex(), -1);
    EXPECT_EQ(m_host.Shown.last().Date, D(2026, 12, 16));
    EXPECT_EQ(m_host.Shown.last().Phrase, QString());
}

TEST_F(NamedDateButtonsTest, WhileEditingClicksChangeNothing)
{
    // Editing stops the reaction, not the selection: the group itself still moves to position 2,
    // but nothing reaches the host.
    m_buttons.SetEditing(true);
    m_to.SetItemIndex(2);
    EXPECT_TRUE(m_host.Shown.isEmpty());
    EXPECT_EQ(m_to.ItemIndex(), 2);
}

TEST_F(NamedDateButtonsTest, FirstDisplayUsesTodayForAGroupWithoutSelection)
{
    // Set silently, so the two entries checked below can only come from FirstDisplay, which shows
    // the from side before the to side.
    m_from.SetItemIndexSilently(1);
    m_to.SetItemIndexSilently(-1);
    m_buttons.FirstDisplay();
    ASSERT_EQ(m_host.Shown.size(), 2);
    EXPECT_EQ(m_host.Shown[0].Date, D(1990, 4, 1));
    EXPECT_EQ(m_host.Shown[1].Group, &m_to);
    EXPECT_EQ(m_host.Shown[1].Date, D(2026, 12, 16));
    EXPECT_EQ(m_host.Shown[1].Phrase, QString());
}

TEST_F(NamedDateButtonsTest, PopupPositionFollowsTheButtonUnderThePoint)
{
    // Three buttons share the 60 pixels from 10 to 70, so each takes 20. Y 29 is 19 pixels down
    // and still position 0, 30 is 20 down and position 1, and 70 would work out as 3 but is held
    // at 2. The last row has no buttons and no height, and must give -1 rather than divide by
    // zero.
    const struct {
        int Y, Top, Bottom, Count, Selected, Expected;
    } kCases[] = {
        {10, 10, 70, 3, 0, 0},  {29, 10, 70, 3, 0, 0},  {30, 10, 70, 3, 0, 1}, {69, 10, 70, 3, 0, 2},
        {70, 10, 70, 3, 0, 2},  // the bottom edge belongs to the last button
        {9, 10, 70, 3, 0, -1},  {71, 10, 70, 3, 0, -1}, // outside the buttons: no menu
        {-1, 10, 70, 3, 1, 1},  {-1, 10, 70, 3, -1, -1}, // from the keyboard: the selected one
        {10, 10, 10, 0, -1, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Y);
        EXPECT_EQ(TNamedDateButtons::PositionAt(c.Y, c.Top, c.Bottom, c.Count, c.Selected), c.Expected);
    }
}

TEST_F(NamedDateButtonsTest, PopupItemsAreEnabledByPosition)
{
    // The arguments after the group are the y position and the top and bottom of the buttons.
    // Three buttons in 90 pixels take 30 each, so 0 is the first button, 89 the last, and 95 lies
    // below them all and opens nothing.
    const auto first = m_buttons.OpenPopup(m_from, 0, 0, 90);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->UpEnabled);
    EXPECT_TRUE(first->DownEnabled);
    EXPECT_FALSE(first->DeleteEnabled); // the "今日" button
    const auto last = m_buttons.OpenPopup(m_from, 89, 0, 90);
    EXPECT_TRUE(last->UpEnabled);
    EXPECT_FALSE(last->DownEnabled);
    EXPECT_TRUE(last->DeleteEnabled);
    // Offered: the names the group does not show, in the list's order.
    QStringList offered = last->Names;
    QStringList expected{QStringLiteral("次の誕生日"), QStringLiteral("来年の元旦"), QStringLiteral("壊れた日")};
    // The order is checked through the list's own indexes, so the test does not have to know how
    // the collator sorts these names. This must run before the sort below, which destroys that
    // order.
    for (qsizetype i = 1; i < offered.size(); ++i)
        EXPECT_LT(m_dates.IndexOfName(offered[i - 1]), m_dates.IndexOfName(offered[i]));
    offered.sort();
    expected.sort();
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(last->Groups.isEmpty());
    EXPECT_FALSE(m_buttons.OpenPopup(m_from, 95, 0, 90));
}

TEST_F(NamedDateButtonsTest, ManyNamesComeInNumberedSubmenus)
{
    QStringList lines{QStringLiteral("今日,Today")};
    // Two-digit numbers make text order agree with number order. The day i % 28 + 1 stays between
    // 1 and 28, so every line is a valid January date.
    for (int i = 1; i < 45; ++i)
        lines.append(QStringLiteral("日%1,2000/1/%2").arg(i, 2, 10, QLatin1Char('0')).arg(i % 28 + 1));
    Load(lines);
    m_from.SetItems({QStringLiteral("今日"), QStringLiteral("日01"), QStringLiteral("日02")});
    // 45 entries less the three already shown as buttons leave 42 names. Groups of 30 split them
    // into 30 and 12, which gives the captions "1 - 30" and "31 - 42".
    m_buttons.SetMenuSize(38, 30);
    const auto menu = m_buttons.OpenPopup(m_from, 0, 0, 90);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->Names.isEmpty());
    ASSERT_EQ(menu->Groups.size(), 2);
    EXPECT_EQ(menu->Groups[0].first, QStringLiteral("1 - 30"));
    EXPECT_EQ(menu->Groups[1].first, QStringLiteral("31 - 42"));
    EXPECT_EQ(menu->Groups[0].second.size(), 30);
    EXPECT_EQ(menu->Groups[1].second.size(), 12);
    EXPECT_EQ(menu->Groups[0].second.first(), QStringLiteral("日03"));

    // A very small screen: one flat list, nothing divides by a group size of 0.
    m_buttons.SetMenuSize(8, 0);
    const auto flat = m_buttons.OpenPopup(m_from, 0, 0, 90);
    EXPECT_EQ(flat->Names.size(), 42);
    EXPECT_TRUE(flat->Groups.isEmpty());

    // With 20 entries the names stand directly in the submenu.
    Load(lines.mid(0, 20));
    // The group size is set back to 30 first, so the flat list here is due to the few names left,
    // 17 after the three buttons, and not to a size of 0.
    m_buttons.SetMenuSize(38, 30);
    EXPECT_TRUE(m_buttons.OpenPopup(m_from, 0, 0, 90)->Groups.isEmpty());
}

TEST_F(NamedDateButtonsTest, MenuActionsKeepTheSelectionOnItsNamedDate)
{
    // Move the selected button up: it stays selected.
    m_from.SetItemIndexSilently(1); // 誕生日
    // Each action needs its own OpenPopup, since the positions change after every step. Here 45 of
    // 90 pixels falls on position 1, the selected 誕生日.
    m_buttons.OpenPopup(m_from, 45, 0, 90);
    m_buttons.MoveUp();
    EXPECT_EQ(m_from.Items(), (QStringList{"誕生日", "今日", "今年の元旦"}));
    EXPECT_EQ(m_from.SelectedText(), QStringLiteral("誕生日"));
    // Move the button above the selected one down: the same date stays selected.
    m_buttons.OpenPopup(m_from, 0, 0, 90);
    // Position 0 holds 誕生日 since the move up, so this exchanges it with "今日" and the selected
    // index goes from 0 to 1.
    m_buttons.MoveDown();
    EXPECT_EQ(m_from.Items(), (QStringList{"今日", "誕生日", "今年の元旦"}));
    EXPECT_EQ(m_from.SelectedText(), QStringLiteral("誕生日"));
    // Add below the button above the selected one.
    m_buttons.OpenPopup(m_from, 0, 0, 90);
    // The new button goes in at position 1, directly below the popup's button, which pushes the
    // selected one from index 1 to 2.
    m_buttons.Add(QStringLiteral("次の誕生日"));
    EXPECT_EQ(m_from.Items(), (QStringList{"今日", "次の誕生日", "誕生日", "今年の元旦"}));
    EXPECT_EQ(m_from.SelectedText(), QStringLiteral("誕生日"));
    // Delete a button above the selected one: the selection follows its date.
    m_buttons.OpenPopup(m_from, 30, 0, 90);
    // Four buttons now share the 90 pixels, 22.5 each, so 30 falls on position 1, the button just
    // added.
    m_buttons.Delete();
    EXPECT_EQ(m_from.Items(), (QStringList{"今日", "誕生日", "今年の元旦"}));
    EXPECT_EQ(m_from.SelectedText(), QStringLiteral("誕生日"));
    // The selection was made silently at the start, so this entry was recorded by one of the menu
    // actions.
    EXPECT_EQ(m_host.Shown.last().Phrase, QStringLiteral("誕生日から"));
}

TEST_F(NamedDateButtonsTest, DeletingTheSelectedButtonSelectsToday)
{
    // "今日" moves into the removed button's position: the reaction runs all the same.
    m_from.SetItems({QStringLiteral("誕生日"), QStringLiteral("今日")});
    // The selected index is 0 both before and after the delete, so a comparison of indexes alone
    // would see no change and leave the deleted date on show.
    m_from.SetItemIndexSilently(0);
    m_buttons.OpenPopup(m_from, 0, 0, 90);
    m_buttons.Delete();
    EXPECT_EQ(m_from.Items(), QStringList{QStringLiteral("今日")});
    EXPECT_EQ(m_from.ItemIndex(), 0);
    ASSERT_FALSE(m_host.Shown.isEmpty());
    EXPECT_EQ(m_host.Shown.last().Date, D(2026, 12, 16));
    EXPECT_EQ(m_host.Shown.last().Phrase, QStringLiteral("今日から"));
}

TEST_F(NamedDateButtonsTest, ReplacedListRenamesOrRemovesButtons)
{
    // The copy must be taken before Load overwrites the list. AfterReplacement needs the old lines
    // to learn which expression a vanished name stood for.
    const QStringList old = m_dates.NamedDateList;
    m_to.SetItems({QStringLiteral("今日"), QStringLiteral("次の誕生日"), QStringLiteral("来年の元旦")});
    // 次の誕生日 was renamed (same expression, twice: the first in list order wins);
    // 来年の元旦 is gone with its expression.
    Load({QStringLiteral("今日,Today"), QStringLiteral("A誕生日,@/4/1"), QStringLiteral("B誕生日,@/4/1")});
    m_buttons.AfterReplacement(old);
    EXPECT_EQ(m_to.Items(), (QStringList{"今日", "A誕生日"}));
    EXPECT_EQ(m_from.Items(), QStringList{"今日"});
    EXPECT_EQ(m_to.ItemIndex(), 0);
    EXPECT_EQ(m_from.ItemIndex(), 0);
    // Both groups show today afterwards, whatever was selected before.
    ASSERT_GE(m_host.Shown.size(), 2);
    EXPECT_EQ(m_host.Shown[m_host.Shown.size() - 2].Group, &m_from);
    EXPECT_EQ(m_host.Shown.last().Group, &m_to);
    EXPECT_EQ(m_host.Shown.last().Date, D(2026, 12, 16));
}

TEST(PeriodTexts, CaptionsHintsAndShares)
{
    const QLocale ja(QLocale::Japanese, QLocale::Japan);
    TPeriodSummary s;
    s.Days = 1234567;
    s.RestDays = 1;
    s.WorkingDays = 1234566;
    // The shares are handed in as whole numbers and printed as they are. They need not add up to
    // 100, because fractions are cut off.
    s.RestPercent = 0;
    s.WorkingPercent = 99;
    s.Years = 1399;
    s.Months = 0;
    const TPeriodTexts t = MakePeriodTexts(s, QStringLiteral("今日から"), QStringLiteral("次の誕生日まで"), ja);
    EXPECT_EQ(t.Message, (TLabelText{QStringLiteral("今日から次の誕生日まで 1,234,567日"), QStringLiteral("1,399年"), true}));
    EXPECT_EQ(t.Workday, (TLabelText{QStringLiteral("平日： 1,234,566日"), QStringLiteral("平日の割合 99%"), true}));
    EXPECT_EQ(t.Holiday, (TLabelText{QStringLiteral("休日： 1日"), QStringLiteral("休日の割合 0%"), true}));

    // 300 days and 2 years 7 months do not belong together, which shows that the texts print the
    // given fields and recompute nothing. Empty phrases leave the caption with its leading space.
    const TPeriodTexts months = MakePeriodTexts({TDate{0}, TDate{0}, 300, 0, 300, 0, 100, 2, 7}, QString(), QString(), ja);
    EXPECT_EQ(months.Message.Caption, QStringLiteral(" 300日"));
    EXPECT_EQ(months.Message.Hint, QStringLiteral("2年7ヶ月"));

    // With no days at all the hints turn into explanations and the flag is false. A share of 0% is
    // not enough for that: the first summary has one and still shows it as a value.
    const TPeriodTexts empty = MakePeriodTexts({}, QString(), QString(), ja);
    EXPECT_EQ(empty.Message, (TLabelText{QStringLiteral(" 0日"), QStringLiteral("日数が大きいときに年月をヒント表示します"), false}));
    EXPECT_EQ(empty.Workday, (TLabelText{QStringLiteral("平日： 0日"), QStringLiteral("平日の割合をヒント表示します"), false}));
    EXPECT_EQ(empty.Holiday, (TLabelText{QStringLiteral("休日： 0日"), QStringLiteral("休日の割合をヒント表示します"), false}));
}

TEST(PeriodTexts, CountsUseAsciiDigitsInGroupsOfThreeInEveryLocale)
{
    TPeriodSummary s;
    s.Days = 1234567;
    s.WorkingDays = 1234567;
    s.Years = 1399;
    // Written as a code point because in the source it would look like an ordinary space.
    const QChar narrowNoBreakSpace(0x202F);
    const struct {
        QLocale::Language Language;
        QLocale::Territory Territory;
        QString Days;
    } kCases[] = {
        {QLocale::Japanese, QLocale::Japan, QStringLiteral("1,234,567")},
        {QLocale::C, QLocale::AnyTerritory, QStringLiteral("1,234,567")},
        {QLocale::German, QLocale::Germany, QStringLiteral("1.234.567")},
        {QLocale::French, QLocale::France, QStringLiteral("1") + narrowNoBreakSpace + QStringLiteral("234") + narrowNoBreakSpace + QStringLiteral("567")},
        {QLocale::Hindi, QLocale::India, QStringLiteral("1,234,567")},      // not 12,34,567
        {QLocale::Arabic, QLocale::Egypt, QStringLiteral("1٬234٬567")},      // not ١٬٢٣٤٬٥٦٧
        {QLocale::Bengali, QLocale::Bangladesh, QStringLiteral("1,234,567")}, // not ১২,৩৪,৫৬৭
    };
    for (const auto& c : kCases) {
        const QLocale locale(c.Language, c.Territory);
        SCOPED_TRACE(locale.name().toStdString());
        const TPeriodTexts t = MakePeriodTexts(s, QString(), QString(), locale);
        EXPECT_EQ(t.Message.Caption, QStringLiteral(" ") + c.Days + QStringLiteral("日"));
        EXPECT_EQ(t.Workday.Caption, QStringLiteral("平日： ") + c.Days + QStringLiteral("日"));
        EXPECT_EQ(t.Holiday.Caption, QStringLiteral("休日： 0日"));
        // Only the ends of the hint are compared, since the separator inside 1,399 differs by
        // locale. The leading "1" shows that the digits are ASCII here too.
        EXPECT_EQ(t.Message.Hint.back(), u'年');
        EXPECT_EQ(t.Message.Hint.left(1), QStringLiteral("1"));
    }
}

TEST_F(NamedDateButtonsTest, AfterADeleteTheSelectionIsFoundWithoutRegardToLetterCase)
{
    Load({QStringLiteral("今日,Today"), QStringLiteral("x,2000/1/1"), QStringLiteral("Year,2001/1/1")});
    // "year" and "Year" name the same entry; the first button of that name takes the selection.
    m_from.SetItems({QStringLiteral("今日"), QStringLiteral("x"), QStringLiteral("year"), QStringLiteral("Year")});
    // Following the button itself would take the index from 3 to 2 after the delete. The lookup by
    // name ignores case and stops earlier, at "year" in position 1.
    m_from.SetItemIndexSilently(3);
    m_buttons.OpenPopup(m_from, 30, 0, 120); // on "x"
    m_buttons.Delete();
    EXPECT_EQ(m_from.Items(), (QStringList{"今日", "year", "Year"}));
    EXPECT_EQ(m_from.ItemIndex(), 1);
}
