// The messages of the check against the published holiday list, spelled out:
// the command-line tool and the window show exactly these.

#include "HolidayListTexts.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using K = THolidayDifferenceKind;

TDate Ymd(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

} // namespace

TEST(HolidayListTextsTest, OneSentencePerDifference)
{
    // The initialisers are positional: date, kind, the list's name and line number, then the
    // rule's name and its line. The rule text depends on what is filled in: the whole rule line
    // where there is one, the rule's name with "（自動）" where a name has no line (振替休日 on 2026/3/2),
    // and nothing for a day that is not in the rules. The list's line number, such as 35, does not
    // appear in the sentence.
    const struct {
        THolidayDifference Difference;
        const char* Caption;
        const char* Rule;
        const char* Line;
    } kCases[] = {
        {{Ymd(2020, 7, 23), K::NotInRules, QStringLiteral("海の日"), 35, {}, {}},
         "規則にない",
         "",
         "2020/7/23 \"海の日\" は一覧にありますが、規則では休日になりません。"},
        {{Ymd(2020, 7, 20), K::NotInList, {}, 0, QStringLiteral("海の日"), QStringLiteral("2003-*/7/3Mon # 海の日")},
         "一覧にない",
         "2003-*/7/3Mon # 海の日",
         "2020/7/20 \"2003-*/7/3Mon # 海の日\" の休日は一覧にありません。"},
        {{Ymd(2026, 3, 2), K::NotInList, {}, 0, QStringLiteral("振替休日"), {}},
         "一覧にない",
         "振替休日（自動）",
         "2026/3/2 \"振替休日（自動）\" の休日は一覧にありません。"},
        {{Ymd(2019, 5, 1), K::NameDiffers, QStringLiteral("休日（祝日扱い）"), 8, QStringLiteral("天皇の即位の日"),
          QStringLiteral("2019/5/1 # 天皇の即位の日")},
         "名前が違う",
         "2019/5/1 # 天皇の即位の日",
         "2019/5/1 \"休日（祝日扱い）\" と規則 \"2019/5/1 # 天皇の即位の日\" の名前が違います。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(THolidayListTexts::KindCaption(c.Difference.Kind), QString::fromUtf8(c.Caption));
        EXPECT_EQ(THolidayListTexts::RuleText(c.Difference), QString::fromUtf8(c.Rule));
        EXPECT_EQ(THolidayListTexts::DifferenceLine(c.Difference), QString::fromUtf8(c.Line));
    }
}

TEST(HolidayListTextsTest, TheSummarySaysHowManyOfEachKindAndWhichYears)
{
    // Filled by hand, so no list or rule file is loaded. The year count includes both ends: 2027 -
    // 1955 + 1 = 73.
    THolidayListComparison comparison;
    comparison.FirstYear = 1955;
    comparison.LastYear = 2027;
    EXPECT_EQ(THolidayListTexts::Summary(comparison),
              QStringLiteral("祝日一覧と規則は一致しています（1955年～2027年の73年分）。"));
    // Names and rule lines can stay empty because the summary counts kinds only. The rules' count
    // comes first although the first difference here is K::NotInList, and a kind with no
    // differences, here K::NameDiffers, is left out.
    comparison.Differences = {{Ymd(2020, 7, 20), K::NotInList, {}, 0, {}, {}},
                              {Ymd(2020, 7, 23), K::NotInRules, {}, 0, {}, {}},
                              {Ymd(2020, 7, 24), K::NotInRules, {}, 0, {}, {}}};
    EXPECT_EQ(THolidayListTexts::Summary(comparison),
              QStringLiteral("祝日一覧と規則に 3 件の違いがあります（規則にない 2 件、一覧にない 1 件。"
                             "1955年～2027年の73年分）。"));
    // When both years are equal the year is written once, not as a range, and counts as 1. The
    // differences must be cleared to get the agreeing sentence again.
    comparison.FirstYear = 2026;
    comparison.LastYear = 2026;
    comparison.Differences.clear();
    EXPECT_EQ(THolidayListTexts::Summary(comparison), QStringLiteral("祝日一覧と規則は一致しています（2026年の1年分）。"));
}

TEST(HolidayListTextsTest, AfterAddingTheBackupAndTheCount)
{
    THolidayFileAddition addition;
    // The message shows only the file name of the backup, but the full path of the changed file.
    addition.BackupPath = QStringLiteral("/d/Holiday_2.TXT");
    addition.AddedCount = 7;
    EXPECT_EQ(THolidayListTexts::Added(QStringLiteral("/d/Holiday.TXT"), addition),
              QStringLiteral("\"/d/Holiday.TXT\" をファイル名 \"Holiday_2.TXT\" にバックアップしました。\r\n"
                             "\"/d/Holiday.TXT\" に 7 日を追加しました。"));
    EXPECT_EQ(THolidayListTexts::CannotRemove(6),
              QStringLiteral("一覧にない 6 日は知らせるだけです。Holiday.TXT の行は休日を加えるだけで、"
                             "取り除くことはできません。その日を作る行を直して下さい。"));
    EXPECT_EQ(THolidayListTexts::NoDays(QStringLiteral("/d/x.csv")),
              QStringLiteral("祝日一覧 \"/d/x.csv\" に日付の行がありません。"));
}

TEST(HolidayListTextsTest, SkippedLinesShowTheFirstTenAndCountTheRest)
{
    std::vector<THolidayListProblem> problems;
    // Two problems more than the ten that are shown, so the last line must say 12 - 10 = 2.
    for (int line = 1; line <= 12; ++line)
        problems.push_back({line, QStringLiteral("%1行目 \"x\" は祝日一覧の行ではありません。").arg(line),
                            QStringLiteral("\"x\" は祝日一覧の行ではありません。")});
    const QStringList lines = THolidayListTexts::SkippedLines(problems).split(QStringLiteral("\r\n"));
    // One heading, ten problems and the line for the rest make 12. This has to be an ASSERT, as
    // the checks below index up to 11.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("祝日一覧の次の行は読み飛ばしました。"));
    EXPECT_EQ(lines[10], QStringLiteral("10行目 \"x\" は祝日一覧の行ではありません。"));
    EXPECT_EQ(lines[11], QStringLiteral("ほかに 2 行あります。"));
    // At exactly ten nothing is left to count, so the closing line goes: 1 + 10 = 11.
    problems.resize(10);
    EXPECT_EQ(THolidayListTexts::SkippedLines(problems).split(QStringLiteral("\r\n")).size(), 11);
}
