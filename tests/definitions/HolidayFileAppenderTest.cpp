// Adding the days of the published list to Holiday.TXT: the lines, the
// numbered backup, the file's own encoding, and a failure that leaves the
// file as it was.

#include "DefinitionLoader.h"
#include "FileBytes.h"
#include "HolidayFileAppender.h"
#include "HolidayListComparison.h"
#include "QtPrinters.h"
#include "RecordingDiagnostics.h"
#include "SmallTmpfs.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/holidaylist/") + QString::fromUtf8(name);
}

TDate Ymd(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

const QDate kToday(2027, 2, 5);

class HolidayFileAppenderTest : public testing::Test {
protected:
    QTemporaryDir m_dir;

    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
};

} // namespace

TEST_F(HolidayFileAppenderTest, RuleLinesKeepSubstituteAndInBetweenDaysOutOfTheNationalHolidays)
{
    const struct {
        THolidayListDay Day;
        const char* Line;
    } kCases[] = {
        {{Ymd(2020, 7, 23), QStringLiteral("海の日"), 1}, "2020/7/23          # 海の日"},
        {{Ymd(2019, 5, 1), QStringLiteral("休日（祝日扱い）"), 1}, "2019/5/1           # 休日（祝日扱い）"},
        // "休日": a rest day of one day, which makes no substitute day and no day between two holidays.
        {{Ymd(2021, 8, 9), QStringLiteral("休日"), 1}, "2021/8/9-8/9       # 休日"},
        {{Ymd(2019, 12, 31), QStringLiteral("休日"), 1}, "2019/12/31-12/31   # 休日"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(THolidayFileAppender::RuleLine(c.Day), QString::fromUtf8(c.Line));
    }
    EXPECT_EQ(THolidayFileAppender::CommentLine(kToday, QStringLiteral("/home/u/syukujitsu.csv")),
              QStringLiteral("# 2027/2/5 祝日一覧 \"/home/u/syukujitsu.csv\" から追加"));
}

TEST_F(HolidayFileAppenderTest, AddsTheMissingDaysAfterANumberedBackupInTheFilesEncoding)
{
    const QString holiday = Path("Holiday.TXT");
    const QByteArray original = ReadBytes(Fixture("Holiday-2019.TXT")); // CP932, CR LF
    WriteBytes(holiday, original);
    const QString list = Fixture("syukujitsu-2019-2021.csv");
    const std::vector<THolidayListDay> days = {{Ymd(2021, 8, 8), QStringLiteral("山の日"), 53},
                                               {Ymd(2021, 8, 9), QStringLiteral("休日"), 54}};

    const THolidayFileAddition addition = THolidayFileAppender::Append(holiday, days, list, kToday);

    EXPECT_EQ(addition.AddedCount, 2);
    EXPECT_EQ(addition.BackupPath, Path("Holiday_1.TXT"));
    EXPECT_EQ(ReadBytes(Path("Holiday_1.TXT")), original);
    // The file's lines stay byte for byte; a blank line, the comment and one
    // line per day follow, in CP932 with CR LF like the rest.
    const QStringList added = {QString(), QStringLiteral("# 2027/2/5 祝日一覧 \"%1\" から追加").arg(list),
                               QStringLiteral("2021/8/8           # 山の日"),
                               QStringLiteral("2021/8/9-8/9       # 休日")};
    EXPECT_EQ(ReadBytes(holiday), original + EncodeTextLines(added, TTextEncoding::Cp932));
    EXPECT_EQ(ReadTextFile(holiday).Encoding, TTextEncoding::Cp932);
}

TEST_F(HolidayFileAppenderTest, AddedDaysMakeTheRulesAgreeWithoutMovingASubstituteDay)
{
    const QString holiday = Path("Holiday.TXT");
    WriteBytes(holiday, ReadBytes(Fixture("Holiday-2019.TXT")));
    TDefinitionPaths paths = DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
    paths[DefinitionFile::Holiday] = holiday;
    const THolidayList list = THolidayList::Read(Fixture("syukujitsu-2019-2021.csv"));
    const auto Compare = [&] {
        auto model = std::make_unique<TCalendarModel>();
        TDefinitionLines lines;
        TRecordingDiagnostics diagnostics;
        LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator());
        EXPECT_TRUE(diagnostics.Reported.isEmpty()) << diagnostics.Texts().join(u'\n').toStdString();
        return CompareHolidayList(list, lines, *model, false);
    };
    const THolidayListComparison before = Compare();
    THolidayFileAppender::Append(holiday, before.MissingDays(), QStringLiteral("/l.csv"), kToday);
    // Only the days the list lacks are left. 2021/8/9 ("休日") went in as a
    // rest day that is no national holiday: as one, it would have pushed the
    // substitute day of Sunday 8/8 to 8/10.
    std::vector<THolidayDifference> expected;
    for (const THolidayDifference& d : before.Differences)
        if (d.Kind == THolidayDifferenceKind::NotInList)
            expected.push_back(d);
    EXPECT_EQ(Compare().Differences, expected);
}

TEST_F(HolidayFileAppenderTest, TheBackupTakesTheFirstFreeNumberOrOneThatHoldsTheSameLines)
{
    const struct {
        const char* Name;
        QList<QPair<const char*, QByteArray>> Existing; // backups there before
        const char* Backup;
    } kCases[] = {
        {"none yet", {}, "Holiday_1.TXT"},
        {"an older, different backup", {{"Holiday_1.TXT", "1/1\r\n"}}, "Holiday_2.TXT"},
        // The same lines in other line breaks: the backup is already there and is written again.
        {"the same lines", {{"Holiday_1.TXT", "1/1 # 元日\n5/5\n"}}, "Holiday_1.TXT"},
        {"a gap", {{"Holiday_1.TXT", "x\n"}, {"Holiday_3.TXT", "y\n"}}, "Holiday_2.TXT"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString holiday = dir.filePath(QStringLiteral("Holiday.TXT"));
        const QByteArray original = "1/1 # 元日\r\n5/5\r\n";
        WriteBytes(holiday, original);
        for (const auto& [name, bytes] : c.Existing)
            WriteBytes(dir.filePath(QString::fromUtf8(name)), bytes);
        const THolidayFileAddition addition = THolidayFileAppender::Append(
            holiday, {{Ymd(2026, 2, 11), QStringLiteral("建国記念の日"), 2}}, QStringLiteral("/l.csv"), kToday);
        EXPECT_EQ(addition.BackupPath, dir.filePath(QString::fromUtf8(c.Backup)));
        EXPECT_EQ(ReadBytes(addition.BackupPath), original);
        EXPECT_TRUE(ReadBytes(holiday).endsWith("2026/2/11          # 建国記念の日\r\n"));
    }
}

TEST_F(HolidayFileAppenderTest, ANameCP932CannotHoldTurnsTheFileIntoUtf8WithAMark)
{
    const QString holiday = Path("Holiday.TXT");
    WriteBytes(holiday, ReadBytes(Fixture("Holiday-2019.TXT"))); // CP932
    THolidayFileAppender::Append(holiday, {{Ymd(2026, 7, 1), QStringLiteral("𠮷の日"), 2}}, QStringLiteral("/l.csv"),
                                 kToday);
    const TTextFileContent written = ReadTextFile(holiday);
    EXPECT_EQ(written.Encoding, TTextEncoding::Utf8Bom);
    EXPECT_EQ(written.Lines.last(), QStringLiteral("2026/7/1           # 𠮷の日"));
    EXPECT_EQ(written.Lines.first(), DecodeTextFile(ReadBytes(Fixture("Holiday-2019.TXT"))).Lines.first());
}

TEST_F(HolidayFileAppenderTest, NothingIsWrittenForNoDays)
{
    const QString holiday = Path("Holiday.TXT");
    WriteBytes(holiday, "1/1\n");
    const THolidayFileAddition addition = THolidayFileAppender::Append(holiday, {}, QStringLiteral("/l.csv"), kToday);
    EXPECT_EQ(addition.AddedCount, 0);
    EXPECT_TRUE(addition.BackupPath.isEmpty());
    EXPECT_EQ(ReadBytes(holiday), "1/1\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Holiday.TXT")});
}

TEST_F(HolidayFileAppenderTest, AFailedStepLeavesTheFileAsItWas)
{
    const std::vector<THolidayListDay> days = {{Ymd(2026, 2, 11), QStringLiteral("建国記念の日"), 2}};
    // No file: nothing to add to, and nothing is made.
    try {
        THolidayFileAppender::Append(Path("Holiday.TXT"), days, QStringLiteral("/l.csv"), kToday);
        ADD_FAILURE() << "no error";
    } catch (const TFileError& e) {
        EXPECT_TRUE(e.Message().contains(Path("Holiday.TXT"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());

    // A full disk: the backup cannot be written, so the file is not touched.
    TSmallTmpfs disk(64 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    const QString holiday = disk.FilePath(QStringLiteral("Holiday.TXT"));
    const QByteArray original = "1/1 # 元日\r\n" + QByteArray(40 * 1024, '#') + "\r\n";
    WriteBytes(holiday, original);
    try {
        THolidayFileAppender::Append(holiday, days, QStringLiteral("/l.csv"), kToday);
        ADD_FAILURE() << "no error";
    } catch (const TFileError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Holiday_1.TXT"))) << e.Message().toStdString();
    }
    EXPECT_EQ(ReadBytes(holiday), original);
}

// Two additions at once, as two `verify-holidays --write` runs (or a window's
// 追加 beside one) with different lists make them: each pair of processes
// adds its own day, and after every pair both days are in the file. Without
// the lock over the reading and the writing, most pairs lost one day.
TEST_F(HolidayFileAppenderTest, TwoProcessesAddingAtOnceKeepBothAdditions)
{
    const QString holiday = Path("Holiday.TXT");
    WriteBytes(holiday, "1949-*/1/1         # 元日\r\n");
    constexpr int kPairs = 30;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE(pair);
        std::vector<pid_t> children;
        for (int k = 0; k < 2; ++k) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const std::vector<THolidayListDay> days = {{Ymd(2030 + pair, 3, 1 + k), QStringLiteral("試験"), 2}};
                int status = 0;
                try {
                    THolidayFileAppender::Append(holiday, days, QStringLiteral("/list-%1.csv").arg(k), kToday);
                } catch (const TFileError&) {
                    status = 3;
                }
                ::_exit(status);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = -1;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        const QStringList lines = ReadTextFile(holiday).Lines;
        for (int k = 0; k < 2; ++k)
            EXPECT_TRUE(lines.contains(QStringLiteral("%1/3/%2           # 試験").arg(2030 + pair).arg(1 + k)))
                << lines.join(u'\n').toStdString();
    }
}

// The list's path goes into the comment line above the added days. A path
// with a line break in it used to start a line of its own there, so that a
// list saved at "a⏎2027/6/7 # injected⏎/list.csv" made 2027/6/7 a national
// holiday; now such characters are written as escapes and the comment stays
// one line.
TEST_F(HolidayFileAppenderTest, NothingInTheListsPathStartsALineOfItsOwn)
{
    const struct {
        QString Path;
        const char* Written;
    } kCases[] = {
        {QStringLiteral("a\n2027/6/7 # injected\n/list.csv"), R"(a\x0A2027/6/7 # injected\x0A/list.csv)"},
        {QStringLiteral("a\r2027/6/7\r\n/list.csv"), R"(a\x0D2027/6/7\x0D\x0A/list.csv)"},
        {QStringLiteral("a\u20282027/6/7\u0085/b\u2029c"), R"(a\u20282027/6/7\x85/b\u2029c)"},
        {QStringLiteral("/tmp/\u202Evsc.txt\x1b[2J"), R"(/tmp/\u202Evsc.txt\x1B[2J)"},
        {QStringLiteral("/tmp/a\\x0A.csv"), R"(/tmp/a\\x0A.csv)"},
        {QStringLiteral("/home/u/祝日 一覧.csv"), "/home/u/祝日 一覧.csv"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Written);
        EXPECT_EQ(THolidayFileAppender::CommentLine(kToday, c.Path),
                  QStringLiteral("# 2027/2/5 祝日一覧 \"%1\" から追加").arg(QString::fromUtf8(c.Written)));
    }

    const QString holiday = Path("Holiday.TXT");
    WriteBytes(holiday, "1949-*/1/1         # 元日\r\n");
    THolidayFileAppender::Append(holiday, {{Ymd(2027, 8, 11), QStringLiteral("山の日"), 2}}, kCases[0].Path, kToday);
    const QStringList lines = ReadTextFile(holiday).Lines;
    EXPECT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    TDefinitionPaths paths = DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
    paths[DefinitionFile::Holiday] = holiday;
    TCalendarModel model;
    TDefinitionLines rules;
    TRecordingDiagnostics diagnostics;
    LoadDefinitionFiles(model, rules, paths, diagnostics, DefinitionCollator());
    EXPECT_TRUE(diagnostics.Reported.isEmpty()) << diagnostics.Texts().join(u'\n').toStdString();
    // The rule lines as the loader keeps them: the two, and no third.
    QStringList holidayRules;
    for (const QString& line : rules.HolidayLines)
        if (!line.startsWith(u'['))
            holidayRules.append(line);
    EXPECT_EQ(holidayRules, QStringList({"1949-*/1/1", "2027/8/11"}));
}

// A CP932 Holiday.TXT with a byte CP932 cannot read keeps it: the added lines
// follow the file's own bytes unchanged.
TEST_F(HolidayFileAppenderTest, StrayBytesOfTheFileStayAsTheyWere)
{
    const QString holiday = Path("Holiday.TXT");
    const QByteArray original("1949-*/1/1         # \x8c\xb3\x93\xfa\x80\r\n2027/1/2 # \xfd\r\n");
    WriteBytes(holiday, original);
    THolidayFileAppender::Append(holiday, {{Ymd(2027, 8, 11), QStringLiteral("山の日"), 2}}, QStringLiteral("/l.csv"),
                                 kToday);
    const QByteArray now = ReadBytes(holiday);
    EXPECT_TRUE(now.startsWith(original)) << now.toStdString();
    EXPECT_EQ(ReadTextFile(holiday).Encoding, TTextEncoding::Cp932);
    EXPECT_EQ(ReadTextFile(holiday).Lines.size(), 5);
}
