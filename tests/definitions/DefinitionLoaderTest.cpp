/*
 * Checks how the text of the rule files becomes the calendar model, from single steps up to whole
 * loads. Lines are cleaned of comments, equal neighbours are folded into one line with a count,
 * and the lines of Specialday.TXT are shared out to their sections. LoadDefinitionFiles then fills
 * a model from the files and reports bad lines to a diagnostics object, which the tests read back
 * as texts and file names. Several tests load twice into the same model, because a later load has
 * to replace what an earlier one left.
 */
#include "SpecialdayLines.h"
#include "CleanLineRuns.h"
#include "DefinitionLoader.h"
#include "NameList.h"
#include "NamePack.h"
#include "RecordingDiagnostics.h"
#include "RestDayQueries.h"
#include "SpecialdaySections.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The old content is cut off, so a test that writes a file a second time leaves just the new rules
// in it. A failed ASSERT ends this helper alone, and the calling test goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The four rule files of paths.
void WriteRuleFiles(const TDefinitionPaths& paths, const QByteArray& holiday, const QByteArray& specialday,
                    const QByteArray& syunbun, const QByteArray& syuubun)
{
    // Empty bytes still make a file. That matters because a load accepts a file without lines but
    // throws TFileError for one that is not there.
    Write(paths[DefinitionFile::Holiday], holiday);
    Write(paths[DefinitionFile::Specialday], specialday);
    Write(paths[DefinitionFile::Syunbun], syunbun);
    Write(paths[DefinitionFile::Syuubun], syuubun);
}

} // namespace

TEST(CleanLines, CommentsBlanksAndEmptyLinesGo)
{
    // A line is cut at the ASCII number sign, and ASCII blanks and control characters are trimmed
    // from both ends. The ideographic space and the full-width number sign are ordinary text, so
    // those two lines stay.
    QStringList lines{QStringLiteral("  [Holiday of Week]   # weekly"),
                      QStringLiteral("Sun # Sunday off"),
                      QStringLiteral("# only a comment"),
                      QStringLiteral("\t\x01 5/5 \x1f"),
                      QStringLiteral("\u3000\u3000"),
                      QStringLiteral("1/1\uff03 full-width number sign"),
                      QStringLiteral("   "),
                      QString()};
    CleanLines(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("[Holiday of Week]"), QStringLiteral("Sun"), QStringLiteral("5/5"),
                                  QStringLiteral("\u3000\u3000"), QStringLiteral("1/1\uff03 full-width number sign")}));
}

TEST(SplitSpecialdaySections, LinesGoToTheirSectionsAndUnknownHeadersDropLines)
{
    TSpecialdayLines lines;
    // Headers are matched exactly, letter case included. "[Holiday of week]" and "[HOLIDAY OF
    // WEEK]" are therefore unknown, and Mon and Tue are dropped, as is the line before the first
    // header. A known header that comes again adds to its section, which is how 2Sat follows Sun.
    lines.SpecialdayLines = {QStringLiteral("before"),          QStringLiteral("[Holiday of Week]"),
                             QStringLiteral("Sun"),             QStringLiteral("[Holiday of week]"),
                             QStringLiteral("Mon"),             QStringLiteral("[Special Holiday]"),
                             QStringLiteral("12/29-1/3"),       QStringLiteral("[HOLIDAY OF WEEK]"),
                             QStringLiteral("Tue"),             QStringLiteral("[Working Holiday]"),
                             QStringLiteral("1/4"),             QStringLiteral("[Holiday of Week]"),
                             QStringLiteral("2Sat")};
    // An entry left from before must not survive, so the split has to empty its result lists
    // first.
    lines.WeeklyRestLines = {QStringLiteral("stale")};
    SplitSpecialdaySections(lines);
    EXPECT_EQ(lines.WeeklyRestLines, (QStringList{QStringLiteral("Sun"), QStringLiteral("2Sat")}));
    EXPECT_EQ(lines.SpecialHolidayLines, QStringList{QStringLiteral("12/29-1/3")});
    EXPECT_EQ(lines.WorkingHolidayLines, QStringList{QStringLiteral("1/4")});

    // Without a header the lines belong to no section. The lists still hold the first split's
    // result at this point, so they have to be emptied even when nothing new goes in.
    lines.SpecialdayLines = {QStringLiteral("Sun"), QStringLiteral("1/1")};
    SplitSpecialdaySections(lines);
    EXPECT_TRUE(lines.WeeklyRestLines.isEmpty() && lines.SpecialHolidayLines.isEmpty() &&
                lines.WorkingHolidayLines.isEmpty());
}

TEST(LoadDefinitionFiles, MessagesComeInFileAndSectionOrder)
{
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordingDiagnostics diagnostics;
    LoadDefinitionFiles(*model, lines, DefinitionPathsIn(QStringLiteral(TEST_DATA_DIR "/broken")), diagnostics, DefinitionCollator());
    // The order is Holiday.TXT, the weekly, special and working sections of Specialday.TXT, then
    // Syunbun.TXT and Syuubun.TXT. A bad line does not stop the load, so the later files still
    // give their messages.
    const QStringList expected{
        QStringLiteral("月の指定 \"13/1Mon\" に誤りがあります。"),
        QStringLiteral("休む曜日の記述 \"sun\" に誤りがあります。\r\nSun, Mon, Tue, Wed, Thu, Fri, Sat、又は2Satなどで始めて下さい。"
                       "また第n曜日として指定できるのは1-4です。"),
        QStringLiteral("開始日 \"2/30\" が無効です。"),
        QStringLiteral("出勤パターンの値 \"1/1-1/31,(31)\" が30日より大きいか、又は0です。"),
        QStringLiteral("春分の日、又は秋分の日の指定 \"2021 2x\" に誤りがあります。"),
        QStringLiteral("春分の日、又は秋分の日の年 \"1600 23\" が範囲を超えています。"),
    };
    EXPECT_EQ(diagnostics.Texts(), expected);
    // Good lines around the bad ones still count.
    EXPECT_EQ(model->NationalEntries.size(), 3u);
    // One entry per line of the section, not per line of the whole file.
    EXPECT_EQ(model->SpecialEntries.size(), 2u);
    EXPECT_EQ(model->WorkingEntries.size(), 1u);
    // The equinox tables are indexed by the year and hold the day of the month, here 20 March and
    // 22 September.
    EXPECT_EQ(model->VernalDay[2020], 20);
    EXPECT_EQ(model->AutumnalDay[2020], 22);
    // Index 1 is Sunday, and 0 is the place of its first entry. A weekday without entries has -1.
    EXPECT_EQ(model->WeekdayHeads[1], 0);
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2020, 5, 5)));
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2020, 12, 30)));
}

TEST(LoadDefinitionFiles, EachMessageNamesTheFileOfItsLine)
{
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordingDiagnostics diagnostics;
    const TDefinitionPaths paths = DefinitionPathsIn(QStringLiteral(TEST_DATA_DIR "/broken"));
    LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator());
    // There is one file for each message, in the same order as the messages of the test above, so
    // Specialday.TXT comes three times.
    const QStringList expected{paths[DefinitionFile::Holiday],    paths[DefinitionFile::Specialday],
                               paths[DefinitionFile::Specialday], paths[DefinitionFile::Specialday],
                               paths[DefinitionFile::Syunbun],    paths[DefinitionFile::Syuubun]};
    EXPECT_EQ(diagnostics.Files(), expected);
}

TEST(LoadDefinitionFiles, ReloadShowsChangedRulesAndEncodingsAreHonoured)
{
    QTemporaryDir dir;
    const TDefinitionPaths paths = DefinitionPathsIn(dir.path());
    // Holiday.TXT in UTF-16LE with a mark, the others in UTF-8 with and without one.
    WriteRuleFiles(paths, EncodeTextLines({QStringLiteral("# 元日"), QStringLiteral("1/1")}, TTextEncoding::Utf16LE),
                   "\xEF\xBB\xBF[Special Holiday] # 特別\r\n8/13-8/16\r\n", "2020 20\n", "");
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordingDiagnostics diagnostics;
    LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator());
    EXPECT_TRUE(diagnostics.Reported.isEmpty()) << diagnostics.Texts().join(u'|').toStdString();
    const TDate jan1 = SerialFromYmd(2020, 1, 1);
    const TDate aug14 = SerialFromYmd(2020, 8, 14);
    EXPECT_TRUE(IsRestDay(*model, jan1));
    EXPECT_TRUE(IsRestDay(*model, aug14));
    // One day for 1/1 and four for 8/13 to 8/16. The day given in Syunbun.TXT adds no rest day by
    // itself, since no line of Holiday.TXT uses it.
    EXPECT_EQ(CountRestDays(*model, jan1, SerialFromYmd(2020, 12, 31), true), 5);

    Write(paths[DefinitionFile::Holiday], "5/5\n");
    // The same model and line lists are used again, so what the first load put there has to be
    // replaced.
    LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator());
    EXPECT_FALSE(IsRestDay(*model, jan1));
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2020, 5, 5)));
    // Still 1 + 4: a rule kept from the first load or special days entered twice would give more.
    EXPECT_EQ(CountRestDays(*model, jan1, SerialFromYmd(2020, 12, 31), true), 5);
}

TEST(LoadDefinitionFiles, UnreadableFileStopsTheLoadAndKeepsWhatWasRead)
{
    QTemporaryDir dir;
    const TDefinitionPaths paths = DefinitionPathsIn(dir.path());
    WriteRuleFiles(paths, "1/1\n", "[Holiday of Week]\nSun\n", "", "");
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordingDiagnostics diagnostics;
    LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator());
    EXPECT_EQ(model->WeekdayHeads[1], 0);

    // Holiday.TXT is read before Specialday.TXT, so its new content is taken in before the missing
    // file stops the load.
    QFile::remove(paths[DefinitionFile::Specialday]);
    Write(paths[DefinitionFile::Holiday], "5/5\n");
    EXPECT_THROW(LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator()), TFileError);
    // The weekly rest days are gone until a later load succeeds; Holiday.TXT was read.
    EXPECT_EQ(model->WeekdayHeads[1], -1);
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2020, 5, 5)));
    // The old 1/1 is gone, so after a failed load the model is a mix: new national rules and no
    // weekly rest days. A caller that catches the error must not take it for the earlier state.
    EXPECT_FALSE(IsRestDay(*model, SerialFromYmd(2020, 1, 1)));

    Write(paths[DefinitionFile::Specialday], "[Holiday of Week]\nSun\n");
    LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator());
    EXPECT_EQ(model->WeekdayHeads[1], 0);
}

TEST(NamePack, NamesLinesInOrderWithTheLinesBetweenAndAfterUnnamed)
{
    TNamePack names;
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_EQ(names.At(0), QStringView());
    // Setting an empty name must not make the pack grow, otherwise IsEmpty would be false for a
    // file without names.
    names.Set(0, QStringView());   // an empty name names nothing
    EXPECT_TRUE(names.IsEmpty());
    names.Set(2, u"元日");
    names.Set(3, u"成人の日");
    names.Set(7, u"x");
    EXPECT_FALSE(names.IsEmpty());
    // The size goes up to the last named line: index 7 gives 8, although just three lines have
    // names.
    EXPECT_EQ(names.Size(), 8);
    // Asking for more lines than the pack knows is allowed; the lines after the last name come out
    // empty.
    EXPECT_EQ(NameList(names, 10), (QStringList{"", "", "元日", "成人の日", "", "", "", "x", "", ""}));
    EXPECT_EQ(names.At(-1), QStringView());
}

TEST(ReadCleanLineRuns, EqualNeighboursAreKeptOnceWithTheirNumber)
{
    // Lines holds one entry per run of equal neighbours, and Counts holds how many lines of the
    // file that run had. The first case has five lines and gives 3 + 1 + 1: the last 1/1 is a run
    // of its own because 5/5 stands between. Comments and blank lines do not end a run, but
    // another name does, as the name would be lost otherwise.
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
        QStringList Names;
        std::vector<std::uint32_t> Counts;
    } kCases[] = {
        {"equal lines", "1/1\r\n1/1\r\n1/1\r\n5/5\r\n1/1", {"1/1", "5/5", "1/1"}, {}, {3, 1, 1}},
        {"comments and blanks between", "1/1\n# c\n\n  1/1 \n1/1\n", {"1/1"}, {}, {3}},
        {"same rule, other name", "1/1 # 元日\n1/1 # 元日\n1/1 # 正月\n", {"1/1", "1/1"}, {"元日", "正月"}, {2, 1}},
        {"only comments", "# a\n# a\n\n", {}, {}, {}},
        {"names up to the last named line", "1/1\n5/5 # こどもの日\n5/6\n", {"1/1", "5/5", "5/6"}, {"", "こどもの日"},
         {1, 1, 1}},
        {"a comment repeated after a rule", "5/5\n#\n#\n5/5", {"5/5"}, {}, {2}},
    };
    QTemporaryDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QStringLiteral("Holiday.TXT"));
        // The cases share one path, and each writes its own content over the one before.
        Write(path, c.Bytes);
        const TCleanLineRuns runs = ReadCleanLineRuns(path, true);
        EXPECT_EQ(runs.Lines, c.Lines);
        EXPECT_EQ(NameList(runs.Names, runs.Names.Size()), c.Names); // up to the last named line
        EXPECT_EQ(runs.Counts, c.Counts);
    }
}

TEST(LoadDefinitionFiles, EqualLinesReadOnceAreReportedOncePerLine)
{
    // Equal neighbouring lines are parsed once, but each line of the file
    // still gets its own message, as when every line was read by itself.
    QTemporaryDir dir;
    const TDefinitionPaths paths = DefinitionPathsIn(dir.path());
    WriteRuleFiles(paths, "1/1\n1/1\n13/1Mon\n13/1Mon\n# between\n13/1Mon\n5/5\n",
                   "[Holiday of Week]\nSun,2020/1/1-*\nSun,2020/1/1-*\nSun\n"
                   "[Special Holiday]\n2/30\n2/30\n[Working Holiday]\n1/4\n1/4\n",
                   "2021 2x\n2021 2x\n", "");
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordingDiagnostics diagnostics;
    LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator());
    // Both dated lines are reported although the plain Sun comes after them in the file. The
    // collator's order puts the shorter "Sun" first, so the weekday is already defined without
    // limits when the dated lines are reached.
    const QString every = QStringLiteral("第n曜日指定、期間指定がある曜日 \"Sun,2020/1/1-*\" が現れましたが既にこの曜日は"
                                         "指定なしで定義されています。指定を無視します。");
    // The counts of the runs return here as repeated messages: 3 for 13/1Mon, whose run goes on
    // past the comment, and 2 for each of the other bad lines, 9 in all.
    const QStringList expected{
        QStringLiteral("月の指定 \"13/1Mon\" に誤りがあります。"),
        QStringLiteral("月の指定 \"13/1Mon\" に誤りがあります。"),
        QStringLiteral("月の指定 \"13/1Mon\" に誤りがあります。"),
        every,
        every,
        QStringLiteral("開始日 \"2/30\" が無効です。"),
        QStringLiteral("開始日 \"2/30\" が無効です。"),
        QStringLiteral("春分の日、又は秋分の日の指定 \"2021 2x\" に誤りがあります。"),
        QStringLiteral("春分の日、又は秋分の日の指定 \"2021 2x\" に誤りがあります。"),
    };
    EXPECT_EQ(diagnostics.Texts(), expected);
    EXPECT_EQ(lines.HolidayLines, (QStringList{"1/1", "13/1Mon", "5/5"}));
    // The bad line keeps its entry, so the three different lines give three entries, not two.
    EXPECT_EQ(model->NationalEntries.size(), 3u);
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2021, 1, 1)));
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2021, 5, 5)));
    // 2021/1/4 is a Monday, and its line in the working section must not make it a rest day.
    EXPECT_FALSE(IsRestDay(*model, SerialFromYmd(2021, 1, 4)));
    // The dated lines were ignored, so it is the plain Sun that makes this Sunday a rest day.
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2021, 1, 10))); // every Sunday
}

TEST(SortLines, CollatorOrderInPlace)
{
    QStringList lines{"Sun", "2Sat", "mon,2020/1/1-*", "Fri", "1Sun", "Mon", "Sun"};
    // Sorting keeps both equal Sun lines. "Mon" and "mon,2020/1/1-*" differ in letter case too,
    // but it is the length that puts the plain one first.
    SortLines(lines, DefinitionCollator());
    // Digits before letters, letter case ignored, a shorter line before a longer one it begins.
    EXPECT_EQ(lines, (QStringList{"1Sun", "2Sat", "Fri", "Mon", "mon,2020/1/1-*", "Sun", "Sun"}));
}

TEST(ReadSpecialdaySections, LinesGoToTheirSectionsCleanedWithEqualNeighboursCounted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Specialday.TXT"));
    // The file has a line before its first header, an unknown section and a weekly section that
    // comes back at the end. The lines of the first two belong nowhere and are dropped.
    Write(path, "before\n[Holiday of Week]  # weekly\nSun\nSun\n2Sat # second\n[Other]\n1/1\n"
                "[Special Holiday]\n12/29-1/3 # 年末年始\n12/29-1/3 # 年末年始\n8/13\n[Working Holiday]\n1/4\n"
                "[Holiday of Week]\nSun\n");
    const TSpecialdaySections sections = ReadSpecialdaySections(path);
    QStringList weekly;
    std::vector<std::uint32_t> weeklyCounts;
    for (qsizetype i = 0; i < sections.WeeklyRest.Size(); ++i) {
        weekly.append(sections.WeeklyRest.At(i).toString());
        weeklyCounts.push_back(sections.WeeklyRest.Count(i));
    }
    // The Sun of the second weekly section is not added to the first two, because 2Sat lies
    // between them within the section. Just neighbours are folded, hence the counts 2, 1 and 1.
    EXPECT_EQ(weekly, (QStringList{"Sun", "2Sat", "Sun"}));
    EXPECT_EQ(weeklyCounts, (std::vector<std::uint32_t>{2, 1, 1}));
    EXPECT_EQ(sections.SpecialHoliday.Lines, (QStringList{"12/29-1/3", "8/13"}));
    // 8/13 has no name, so the names end with the first line while there are two lines.
    EXPECT_EQ(NameList(sections.SpecialHoliday.Names, sections.SpecialHoliday.Names.Size()), (QStringList{"年末年始"}));
    EXPECT_EQ(sections.SpecialHoliday.Counts, (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(sections.WorkingHoliday.Lines, QStringList{"1/4"});
}
