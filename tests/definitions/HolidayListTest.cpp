// Reading the Cabinet Office's published list of national holidays. The
// fixtures under tests/data/holidaylist/ are written in its format; their days
// are those of the list as published (内閣府「国民の祝日について」, 2019-2021
// and 2026).

#include "FileBytes.h"
#include "HolidayFileAppender.h"
#include "HolidayList.h"
#include "QtPrinters.h"
#include "RuleNames.h"
#include "TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/holidaylist/") + QString::fromUtf8(name);
}

TDate Ymd(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

} // namespace

TEST(HolidayListTest, ReadsThePublishedFileInEachEncoding)
{
    const struct {
        const char* File;
        std::size_t Days;
        THolidayListDay First;
        THolidayListDay Last;
    } kCases[] = {
        // Shift_JIS (CP932) with CR LF, as published.
        {"syukujitsu-2019-2021.csv", 57, {Ymd(2019, 1, 1), QStringLiteral("元日"), 2},
         {Ymd(2021, 11, 23), QStringLiteral("勤労感謝の日"), 58}},
        // UTF-8 with LF, as an editor saves it.
        {"syukujitsu-2026-utf8.csv", 18, {Ymd(2026, 1, 1), QStringLiteral("元日"), 2},
         {Ymd(2026, 11, 23), QStringLiteral("勤労感謝の日"), 19}},
        // UTF-8 with a byte-order mark, edited by hand.
        {"syukujitsu-lenient.csv", 7, {Ymd(2026, 1, 1), QStringLiteral("元日"), 3},
         {Ymd(2026, 5, 4), QStringLiteral("みどりの日"), 17}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.File);
        const THolidayList list = THolidayList::Read(Fixture(c.File));
        ASSERT_EQ(list.Days().size(), c.Days);
        EXPECT_EQ(list.Days().front(), c.First);
        EXPECT_EQ(list.Days().back(), c.Last);
        EXPECT_EQ(list.FirstYear(), YearOf(c.First.Date));
        EXPECT_EQ(list.LastYear(), YearOf(c.Last.Date));
    }
    // A name of the one-off days, from the middle of the CP932 file.
    const THolidayList list = THolidayList::Read(Fixture("syukujitsu-2019-2021.csv"));
    EXPECT_EQ(list.Days()[6], (THolidayListDay{Ymd(2019, 5, 1), QStringLiteral("休日（祝日扱い）"), 8}));
    EXPECT_TRUE(list.Problems().empty());
}

TEST(HolidayListTest, PassesOverBlanksAndReportsEveryOtherLineWithItsNumber)
{
    const THolidayList list = THolidayList::Read(Fixture("syukujitsu-lenient.csv"));
    const std::vector<THolidayListDay> expectedDays = {
        {Ymd(2026, 1, 1), QStringLiteral("元日"), 3},
        {Ymd(2026, 1, 12), QStringLiteral("成人の日"), 4},     // blanks around the fields, a zero-padded month
        {Ymd(2026, 2, 11), QStringLiteral("建国記念の日"), 5}, // fields in double quotes
        {Ymd(2026, 2, 23), QStringLiteral("天皇誕生日"), 6},   // a spreadsheet's trailing commas
        {Ymd(2026, 4, 29), QStringLiteral("昭和の日"), 12},
        {Ymd(2026, 5, 3), QStringLiteral("憲法記念日"), 13},
        {Ymd(2026, 5, 4), QStringLiteral("みどりの日"), 17}, // a trailing tab
    };
    EXPECT_EQ(list.Days(), expectedDays);
    const std::vector<THolidayListProblem> expectedProblems = {
        {8, QStringLiteral("8行目 \"2026/2/30,存在しない日\" の日付が無効です。"),
         QStringLiteral("\"2026/2/30,存在しない日\" の日付が無効です。")},
        {9, QStringLiteral("9行目 \"2026/3/20\" は祝日一覧の行ではありません。"),
         QStringLiteral("\"2026/3/20\" は祝日一覧の行ではありません。")},
        {10, QStringLiteral("10行目 \"令和8年4月29日,昭和の日\" は祝日一覧の行ではありません。"),
         QStringLiteral("\"令和8年4月29日,昭和の日\" は祝日一覧の行ではありません。")},
        {11, QStringLiteral("11行目 \"2026/4/29,昭和の日,祝日\" は祝日一覧の行ではありません。"),
         QStringLiteral("\"2026/4/29,昭和の日,祝日\" は祝日一覧の行ではありません。")},
        {14, QStringLiteral("14行目 \"2026/5/3,憲法記念日\" の日付は13行目と重なっています。"),
         QStringLiteral("\"2026/5/3,憲法記念日\" の日付は13行目と重なっています。")},
        {15, QStringLiteral("15行目 \"3000/1/1,元日\" の日付が範囲を超えています。"),
         QStringLiteral("\"3000/1/1,元日\" の日付が範囲を超えています。")},
        // The header is only passed over as the first line.
        {16, QStringLiteral("16行目 \"国民の祝日・休日月日,国民の祝日・休日名称\" は祝日一覧の行ではありません。"),
         QStringLiteral("\"国民の祝日・休日月日,国民の祝日・休日名称\" は祝日一覧の行ではありません。")},
    };
    EXPECT_EQ(list.Problems(), expectedProblems);
}

TEST(HolidayListTest, DaysComeInDateOrderWithOrWithoutTheHeader)
{
    const THolidayList list = THolidayList::FromLines(
        {QStringLiteral("2027/1/11,成人の日"), QStringLiteral("2026/11/23,勤労感謝の日"), QStringLiteral("1955/1/1,元日")});
    ASSERT_EQ(list.Days().size(), 3u);
    EXPECT_EQ(list.Days()[0].Date, Ymd(1955, 1, 1));
    EXPECT_EQ(list.Days()[0].LineNumber, 3);
    EXPECT_EQ(list.Days()[2].Date, Ymd(2027, 1, 11));
    EXPECT_EQ(list.FirstYear(), 1955);
    EXPECT_EQ(list.LastYear(), 2027);
    EXPECT_TRUE(list.Problems().empty());
}

TEST(HolidayListTest, AFileWithoutDaysIsEmpty)
{
    const struct {
        const char* Name;
        QStringList Lines;
        std::size_t Problems;
    } kCases[] = {
        {"nothing", {}, 0},
        {"header only", {THolidayList::Header(), QString()}, 0},
        {"a rule file picked by mistake", {QStringLiteral("# 元日"), QStringLiteral("1949-*/1/1 # 元日")}, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const THolidayList list = THolidayList::FromLines(c.Lines);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.Problems().size(), c.Problems);
    }
}

TEST(HolidayListTest, AFileThatCannotBeReadThrowsWithItsPath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("syukujitsu.csv"));
    try {
        THolidayList::Read(path);
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
    }
}

// A name from the list is cleaned as a rule line's name is read, so that the
// day added to Holiday.TXT reads back with the list's name and `--names`
// finds no difference. We used to keep control characters at the ends of
// the list's names (and U+3000 at the end of a rule's comment), and the two
// never agreed again.
TEST(HolidayListTest, NamesAreCleanedAsTheRuleLinesNamesAre)
{
    const struct {
        const char* Name;
        QString Written;
    } kCases[] = {
        {"a tab and a unit separator", QStringLiteral("\t海の日\x1f")},
        {"a byte CP932 cannot read (U+001A)", QStringLiteral("海の日\x1a")},
        {"DEL and NEL", QStringLiteral("\x7f海の日\u0085")},
        {"full-width blanks", QStringLiteral("\u3000海の日\u3000")},
        {"NUL", QString(QChar(0)) + QStringLiteral("海の日")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const THolidayList list = THolidayList::FromLines({QStringLiteral("2027/7/19,") + c.Written});
        ASSERT_EQ(list.Days().size(), 1u);
        EXPECT_EQ(list.Days()[0].Name, QStringLiteral("海の日"));
        // The rule line's comment with the same characters around the name.
        EXPECT_EQ(RuleNamesOf({QStringLiteral("2027/7/19 # ") + c.Written}), QStringList{QStringLiteral("海の日")});
        EXPECT_EQ(RuleNamesOf({THolidayFileAppender::RuleLine(list.Days()[0])}), QStringList{QStringLiteral("海の日")});
    }
    // A name of control characters alone is no name: the day is the list's 休日.
    const THolidayList none = THolidayList::FromLines({QStringLiteral("2027/7/19,\x01\x1a")});
    ASSERT_EQ(none.Days().size(), 1u);
    EXPECT_EQ(none.Days()[0].Name, QStringLiteral("休日"));
    EXPECT_TRUE(none.Problems().empty());
}

TEST(HolidayListTest, NamesKeepCharactersBeyondTheBasicPlane)
{
    // Pairs of UTF-16 units at either end and inside, blanks and controls
    // around them: the name is cut at the blanks, never inside a pair, and
    // reads back the same from a rule line and from Holiday.TXT's new line.
    for (const QString& name : {QStringLiteral("𠮷の日"), QStringLiteral("祝🎌"), QStringLiteral("🎌"),
                                QStringLiteral("夏祭り🎉𠮷")}) {
        SCOPED_TRACE(name.toStdString());
        const THolidayList list = THolidayList::FromLines(
            {QStringLiteral("2027/7/19,\u3000") + name + QStringLiteral("\x1a"), QStringLiteral("2027/7/20,") + name});
        ASSERT_EQ(list.Days().size(), 2u);
        EXPECT_EQ(list.Days()[0].Name, name);
        EXPECT_EQ(list.Days()[1].Name, name);
        EXPECT_EQ(RuleNamesOf({QStringLiteral("2027/7/19 # ") + name + u' '}), QStringList{name});
        EXPECT_EQ(RuleNamesOf({THolidayFileAppender::RuleLine(list.Days()[0])}), QStringList{name});
    }
}

// A list saved twice with a byte-order mark begins with two: the second one
// reads as a U+FEFF before the header, which is still the header (the list
// used to report it as a bad line and the command exited with 2).
TEST(HolidayListTest, ASecondByteOrderMarkBeforeTheHeaderIsPassedOver)
{
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + THolidayList::Header().toUtf8() +
                             "\r\n2027/1/1,元日\r\n";
    const THolidayList list = THolidayList::FromLines(DecodeTextFile(bytes).Lines);
    EXPECT_TRUE(list.Problems().empty()) << (list.Problems().empty() ? "" : list.Problems()[0].Text.toStdString());
    ASSERT_EQ(list.Days().size(), 1u);
    EXPECT_EQ(list.Days()[0].Name, QStringLiteral("元日"));
}
