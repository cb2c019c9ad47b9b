/*
 * Checks how date expressions and lists of named dates become days or error messages, against a
 * clock set by the test. Single expressions go straight to EvaluateDateSpec. Lists are put into
 * NamedDateList; LoadNamedDates then rewrites that list in place and fills ResolvedDates at the
 * same indexes, which IndexOfName returns. Messages land in a recording object that keeps them
 * until it is cleared, so a test that loads twice has to clear it in between. The last test sends
 * the standard list from the resources down the same path.
 */
#include "DefinitionLoader.h"
#include "FixedClock.h"
#include "NamedDates.h"
#include "QDateSerial.h"
#include "RecordingDiagnostics.h"
#include "TextFile.h"

#include <gtest/gtest.h>

namespace {

TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

QString M(const char* before, const char* label, const char* after)
{
    return QString::fromUtf8(before) + u'"' + QString::fromUtf8(label) + u'"' + QString::fromUtf8(after);
}

// Pairs of the text before and after the quoted label; a case points at one pair and reads exactly
// two elements.
const char* const kMismatch[] = {"日付の記述 ", " に誤りがあります。"};
const char* const kYearRange[] = {"日付の年 ", " が範囲を超えています。"};
const char* const kIncreased[] = {"日付の増加年 ", " は範囲を超えます。"};
// The number tells which form failed to convert: (1) a written year, (2) "*", (3) "*+n", (4) "@"
// when the current year lacks the day, (5) "@" when this year's day has passed and next year lacks
// it. Thus "@/2/29" gives (4) on 2017-05-01 and (5) on 2016-03-01, since 2017 has no 29 February.
const char* const kConv1[] = {"", " は日付に変換できません。(1)"};
const char* const kConv2[] = {"", " は日付に変換できません。(2)"};
const char* const kConv3[] = {"", " は日付に変換できません。(3)"};
const char* const kConv4[] = {"", " は日付に変換できません。(4)"};
const char* const kConv5[] = {"", " は日付に変換できません。(5)"};

} // namespace

TEST(NamedDates, ExpressionsResolveOrReportTheirFault)
{
    // Failure to convert wins over the range of 1601 to 2999: year 0000 gives a conversion error,
    // while 1600 and 3000 convert and give the range error. Increments behave alike: 2017 + 982 =
    // 2999 is the last good year, 983 is out of range, and 8000 makes 10017, which does not
    // convert. "@" takes today itself as still to come: on 1 May, 5/1 stays in 2017 and 4/30 moves
    // to 2018.
    const struct {
        QDate Today;
        const char* Expression;
        std::optional<TDate> Expected;
        const char* const* Message; // {before, after}, or nullptr
    } kCases[] = {
        {{2017, 5, 1}, "1990/4/1", D(1990, 4, 1), nullptr},
        {{2017, 5, 1}, "1899/12/29", D(1899, 12, 29), nullptr},
        {{2017, 5, 1}, "01990/4/1", std::nullopt, kMismatch},
        {{2017, 5, 1}, "1600/12/31", std::nullopt, kYearRange},
        {{2017, 5, 1}, "3000/1/1", std::nullopt, kYearRange},
        {{2017, 5, 1}, "0000/1/1", std::nullopt, kConv1},
        {{2017, 5, 1}, "2017/2/29", std::nullopt, kConv1},
        {{2017, 5, 1}, "*/2/29", std::nullopt, kConv2},
        {{2016, 5, 1}, "*/2/29", D(2016, 2, 29), nullptr},
        {{2017, 5, 1}, "*+0/5/5", D(2017, 5, 5), nullptr},
        {{2017, 5, 1}, "*+982/1/1", D(2999, 1, 1), nullptr},
        {{2017, 5, 1}, "*+983/1/1", std::nullopt, kIncreased},
        {{2017, 5, 1}, "*+7982/12/31", std::nullopt, kIncreased}, // 9999: converts, but past 2999
        {{2017, 5, 1}, "*+8000/1/1", std::nullopt, kConv3},
        {{2017, 5, 1}, "*+1/2/29", std::nullopt, kConv3},
        // Too large for an integer: out of range, never wrapped round to a small year.
        // An increment that fits 32 bits is added whatever the sum: past 9999 it does not convert.
        {{2017, 5, 1}, "*+2147481622/1/1", std::nullopt, kConv3},
        {{2017, 5, 1}, "*+2147483647/1/1", std::nullopt, kConv3},
        {{2017, 5, 1}, "*+2147483648/1/1", std::nullopt, kIncreased},
        {{2017, 5, 1}, "*+4294967296/1/1", std::nullopt, kIncreased},
        {{2017, 5, 1}, "*+99999999999999999999999/1/1", std::nullopt, kIncreased},
        {{2017, 5, 1}, "@/5/1", D(2017, 5, 1), nullptr},
        {{2017, 5, 1}, "@/4/30", D(2018, 4, 30), nullptr},
        {{2017, 5, 1}, "@/2/29", std::nullopt, kConv4},
        {{2016, 3, 1}, "@/2/29", std::nullopt, kConv5},
        {{2016, 2, 1}, "@/2/29", D(2016, 2, 29), nullptr},
        {{2017, 5, 1}, " 2017/1/1", std::nullopt, kMismatch},
        {{2017, 5, 1}, "12/25", std::nullopt, kMismatch},
        {{2017, 5, 1}, "2017-1-1", std::nullopt, kMismatch},
        {{2017, 5, 1}, "*+/1/1", std::nullopt, kMismatch},
        {{2017, 5, 1}, "２０１７/1/1", std::nullopt, kMismatch}, // full-width digits are no digits
        {{2017, 5, 1}, "2017/04/09", D(2017, 4, 9), nullptr},
        {{2017, 5, 1}, "*+0012/1/1", D(2029, 1, 1), nullptr},
        {{2017, 5, 1}, "1990/4/1\n", D(1990, 4, 1), nullptr}, // "$": one final line feed may follow
        {{2017, 5, 1}, "1990/4/1\n\n", std::nullopt, kMismatch},
        {{2017, 5, 1}, "1990/4/1\r", std::nullopt, kMismatch},
        {{2017, 5, 1}, "1990/123/1", std::nullopt, kMismatch},
        {{2017, 5, 1}, "1990/1/123", std::nullopt, kMismatch},
        {{2017, 5, 1}, "1990//1", std::nullopt, kMismatch},
        {{2017, 5, 1}, "1990/1/", std::nullopt, kMismatch},
        {{2017, 5, 1}, "*1/1", std::nullopt, kMismatch},
        {{2017, 5, 1}, "*+", std::nullopt, kMismatch},
        {{2017, 5, 1}, "@+1/1/1", std::nullopt, kMismatch},
        {{2017, 5, 1}, "*/1/1x", std::nullopt, kMismatch},
        {{2017, 5, 1}, "", std::nullopt, kMismatch},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Expression);
        const TFixedClock clock(c.Today);
        // Built anew for each case because the current year is taken at construction; one object
        // could not serve cases with different todays.
        const TNamedDates dates(clock, DefinitionCollator());
        TRecordingDiagnostics diagnostics;
        // The label holds more than the expression, so the check shows that the message quotes the
        // label it was given and not the expression.
        const QString label = QStringLiteral("名前,") + QString::fromUtf8(c.Expression);
        EXPECT_EQ(dates.EvaluateDateSpec(QString::fromUtf8(c.Expression), label, diagnostics), c.Expected);
        if (c.Message) {
            ASSERT_EQ(diagnostics.Reported.size(), 1);
            EXPECT_EQ(diagnostics.Reported[0].Kind, TDiagnosticKind::Error);
            EXPECT_EQ(diagnostics.Reported[0].Text, QString::fromUtf8(c.Message[0]) + u'"' + label + u'"' +
                                               QString::fromUtf8(c.Message[1]));
        } else {
            EXPECT_TRUE(diagnostics.Reported.isEmpty()) << diagnostics.Texts().join(u'|').toStdString();
        }
    }
}

TEST(NamedDates, CurrentYearIsFixedAtStart)
{
    TFixedClock clock(QDate(2017, 12, 31));
    const TNamedDates dates(clock, DefinitionCollator());
    // Moved after construction: from here on the object must ask the clock again for today but
    // keep the year it started with, as when a program runs on over New Year.
    clock.Day = QDate(2018, 1, 1);
    TRecordingDiagnostics diagnostics;
    EXPECT_EQ(dates.CurrentYear(), 2017);
    EXPECT_EQ(dates.EvaluateDateSpec(QStringLiteral("*/1/1"), QStringLiteral("x"), diagnostics), D(2017, 1, 1));
    // "@" compares with today as it is now: 2017-06-01 has passed, so 2018-06-01.
    EXPECT_EQ(dates.EvaluateDateSpec(QStringLiteral("@/6/1"), QStringLiteral("x"), diagnostics), D(2018, 6, 1));
}

class NamedDatesLoadTest : public testing::Test {
protected:
    // Declared before m_dates, which is built from it: members are initialised in this order and
    // destroyed in reverse, so the clock outlives its user.
    TFixedClock m_clock{QDate(2017, 5, 1)};
    TNamedDates m_dates{m_clock, DefinitionCollator()};
    TRecordingDiagnostics m_diagnostics;

    // Clears the messages before loading, so that a test sees those of its last load only. The
    // load overwrites the list handed in, so tests read the result from m_dates.NamedDateList.
    void Load(const QStringList& lines)
    {
        m_dates.NamedDateList = lines;
        m_diagnostics.Reported.clear();
        m_dates.LoadNamedDates(m_diagnostics);
    }
};

TEST_F(NamedDatesLoadTest, TodayLineComesFirstAndTheRestIsSorted)
{
    // The comment after "#" and the blanks at both ends are cut off, and a line left empty by this
    // is dropped: five lines go in, four come out.
    Load({QStringLiteral("b,2000/1/1 # comment"), QStringLiteral("# header"), QStringLiteral("今日,Today"),
          QStringLiteral("A,1990/1/1"), QStringLiteral("  c,*/1/1  ")});
    EXPECT_EQ(m_dates.NamedDateList, (QStringList{QStringLiteral("今日,Today"), QStringLiteral("A,1990/1/1"),
                                                  QStringLiteral("b,2000/1/1"), QStringLiteral("c,*/1/1")}));
    EXPECT_EQ(m_dates.ResolvedDates,
              (std::vector<std::optional<TDate>>{D(2017, 5, 1), D(1990, 1, 1), D(2000, 1, 1), D(2017, 1, 1)}));
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
}

TEST_F(NamedDatesLoadTest, OnlyCommentsGiveTheTodayEntry)
{
    // A list of nothing but comments and blanks ends like an empty one, so entry 0 is there after
    // both loads.
    Load({QStringLiteral("# nothing"), QStringLiteral("   ")});
    EXPECT_EQ(m_dates.NamedDateList, QStringList{QStringLiteral("今日,Today")});
    EXPECT_EQ(m_dates.ResolvedDates, (std::vector<std::optional<TDate>>{D(2017, 5, 1)}));
    Load({});
    EXPECT_EQ(m_dates.NamedDateList, QStringList{QStringLiteral("今日,Today")});
}

TEST_F(NamedDatesLoadTest, NeighbouringDuplicateNamesAreDroppedWithAMessage)
{
    Load({QStringLiteral("A,2000/1/1"), QStringLiteral("A,1990/1/1"), QStringLiteral("a,1980/1/1"),
          QStringLiteral("今日,Today"), QStringLiteral("今日,Today")});
    // "A,1990/1/1" sorts before "A,2000/1/1", so the latter goes; "a" differs in case and stays.
    EXPECT_EQ(m_diagnostics.Texts(), (QStringList{M("日付の名前 ", "今日,Today", " が重複しています。スキップします。"),
                                            M("日付の名前 ", "A,2000/1/1", " が重複しています。スキップします。")}));
    EXPECT_EQ(m_dates.NamedDateList.size(), 3);
    EXPECT_TRUE(m_dates.NamedDateList.contains(QStringLiteral("A,1990/1/1")));
    EXPECT_TRUE(m_dates.NamedDateList.contains(QStringLiteral("a,1980/1/1")));
}

TEST_F(NamedDatesLoadTest, RunsOfEqualLinesAndNamesLeaveOneEntryEachAndAMessagePerDroppedLine)
{
    // A round adds two of "b,2000/1/1" and one each of the A, a and B lines, so after three rounds
    // the first occurs 6 times and the others 3 times. One of each stays: 5 + 2 + 2 + 2 = 11 are
    // dropped.
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << QStringLiteral("b,2000/1/1") << QStringLiteral("A,1990/1/1") << QStringLiteral("b,2000/1/1")
              << QStringLiteral("a,1980/1/1") << QStringLiteral("B,2001/1/1");
    Load(lines);
    // Equal lines sort next to each other; "b" and "B" collate as equals and
    // keep their order among themselves open, so only the sets are compared.
    ASSERT_EQ(m_dates.NamedDateList.size(), 5);
    EXPECT_EQ(m_dates.NamedDateList.first(), QStringLiteral("今日,Today"));
    const QStringList kept = m_dates.NamedDateList.mid(1, 2);
    EXPECT_TRUE(kept.contains(QStringLiteral("A,1990/1/1")) && kept.contains(QStringLiteral("a,1980/1/1")));
    const QStringList lastTwo = m_dates.NamedDateList.mid(3, 2);
    EXPECT_TRUE(lastTwo.contains(QStringLiteral("b,2000/1/1")) && lastTwo.contains(QStringLiteral("B,2001/1/1")));
    // 15 lines, 4 names kept: 11 messages, each quoting a dropped line.
    EXPECT_EQ(m_diagnostics.Reported.size(), 11);
    EXPECT_EQ(m_diagnostics.Texts().count(M("日付の名前 ", "b,2000/1/1", " が重複しています。スキップします。")), 5);
}

TEST_F(NamedDatesLoadTest, HeadIsNormalisedWithoutAMessage)
{
    // Without the "今日,Today" line, an entry named 今日 that sorts to the head is replaced.
    Load({QStringLiteral("今日,2000/1/1"), QStringLiteral("今日x,2000/1/1")});
    EXPECT_EQ(m_dates.NamedDateList.first(), QStringLiteral("今日,Today"));
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
    // 2017-05-01 and not 2000-01-01: the date must come from the rewritten head, not from the line
    // that stood there.
    EXPECT_EQ(m_dates.ResolvedDates[0], D(2017, 5, 1));
}

TEST_F(NamedDatesLoadTest, BadLinesKeepTheirPlaceWithoutADate)
{
    // Blanks are cut at the ends of a line but not after the comma: "x, 2017/1/1" leaves the
    // expression " 2017/1/1", which is an error, while the blank at the end of the y line does no
    // harm.
    Load({QStringLiteral("abc"), QStringLiteral("x, 2017/1/1"), QStringLiteral(",2017/1/1"),
          QStringLiteral("y,2017/1/1 ")});
    // Duplicate messages come first: "abc" and ",2017/1/1" both have an empty name.
    // Then the expression messages in list order.
    const QStringList expectedList{QStringLiteral("今日,Today"), QStringLiteral(",2017/1/1"),
                                   QStringLiteral("x, 2017/1/1"), QStringLiteral("y,2017/1/1")};
    EXPECT_EQ(m_dates.NamedDateList, expectedList);
    EXPECT_EQ(m_diagnostics.Texts(), (QStringList{M("日付の名前 ", "abc", " が重複しています。スキップします。"),
                                            M("日付の記述 ", "x, 2017/1/1", " に誤りがあります。")}));
    // ",2017/1/1" has a valid expression but gets neither a date nor a message, because its name
    // is empty. Lines without a date hold an empty place, so that one index fits both lists.
    EXPECT_EQ(m_dates.ResolvedDates,
              (std::vector<std::optional<TDate>>{D(2017, 5, 1), std::nullopt, std::nullopt, D(2017, 1, 1)}));
}

TEST_F(NamedDatesLoadTest, LinesWithoutACommaStayWithoutDateOrMessage)
{
    Load({QStringLiteral("abc"), QStringLiteral("b,2000/1/1")});
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());
    EXPECT_EQ(m_dates.NamedDateList, (QStringList{QStringLiteral("今日,Today"), QStringLiteral("abc"),
                                                  QStringLiteral("b,2000/1/1")}));
    EXPECT_EQ(m_dates.ResolvedDates[1], std::nullopt);
    EXPECT_EQ(m_dates.ResolvedDates[2], D(2000, 1, 1));
}

TEST_F(NamedDatesLoadTest, LookupIgnoresCaseAndSkipsLinesWithoutComma)
{
    Load({QStringLiteral("Birthday,1990/4/1"), QStringLiteral("birthday"), QStringLiteral("x,*/1/1")});
    // "birthday" sorts before "Birthday,1990/4/1" because, case aside, it is the start of the
    // longer text. The lookup below must pass over it, since it has no comma, and find entry 2.
    EXPECT_EQ(m_dates.NamedDateList[1], QStringLiteral("birthday"));
    EXPECT_EQ(m_dates.IndexOfName(QStringLiteral("BIRTHDAY")), 2);
    EXPECT_EQ(m_dates.IndexOfName(QStringLiteral("今日")), 0);
    EXPECT_EQ(m_dates.IndexOfName(QStringLiteral("missing")), -1);
    // An empty name finds nothing, although the line "birthday" counts as having one.
    EXPECT_EQ(m_dates.IndexOfName(QString()), -1);
}

TEST(NamedDatesStandardFile, LoadsWithoutMessageAndResolvesTheDefaultButtons)
{
    // On 16 December 2026 both 1 April and 31 March have passed for the year, so 次の誕生日 and 年度末
    // fall in 2027, while 誕生日 stays at its written year.
    const TFixedClock clock(QDate(2026, 12, 16));
    TNamedDates dates(clock, DefinitionCollator());
    dates.NamedDateList = ReadTextFile(QStringLiteral(RESOURCES_DIR "/Day.TXT")).Lines;
    TRecordingDiagnostics diagnostics;
    dates.LoadNamedDates(diagnostics);
    EXPECT_TRUE(diagnostics.Reported.isEmpty()) << diagnostics.Texts().join(u'|').toStdString();
    const struct {
        const char* Name;
        TDate Date;
    } kDefaults[] = {
        {"今日", D(2026, 12, 16)},     {"誕生日", D(1990, 4, 1)},     {"次の誕生日", D(2027, 4, 1)},
        {"今年の元旦", D(2026, 1, 1)}, {"来年の元旦", D(2027, 1, 1)}, {"年度末", D(2027, 3, 31)},
    };
    for (const auto& c : kDefaults) {
        SCOPED_TRACE(c.Name);
        const int i = dates.IndexOfName(QString::fromUtf8(c.Name));
        // Guards the cast below: the -1 of a missing name would become a huge index.
        ASSERT_GE(i, 0);
        EXPECT_EQ(dates.ResolvedDates[static_cast<std::size_t>(i)], c.Date);
    }
}
