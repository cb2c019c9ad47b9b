// Runs the built quorvane-count as a process, with a temporary home so that no
// settings file or data folder of the user is involved.

#include "QtPrinters.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Run fills all three fields from one finished process. ExitCode starts at -1, which is none of
// the statuses 0, 1 and 2 that the tests expect, so a result that was not filled in cannot pass
// for an answer.
struct TResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// googletest builds a new object of this class for each TEST_F, so each test starts with an empty
// home and an empty m_env, and what one test writes cannot reach another. Within one test the home
// is shared by its calls to Run: files written before a call are there for the later ones too.
class CountToolTest : public testing::Test {
protected:
    // QTemporaryDir deletes the folder with its contents when the test object is destroyed, so the
    // tests need no cleanup of their own.
    QTemporaryDir m_home;
    // Run applies these pairs last, so an entry here wins over HOME and over the removed XDG
    // variables as well. The list stays in force for every later Run of the same test until it is
    // assigned again.
    QList<std::pair<QString, QString>> m_env; // set for the tool over the test's own environment

    // input, when given, is written to the tool's standard input.
    TResult Run(const QStringList& arguments, const QByteArray& input = {})
    {
        // The whole exchange is synchronous: start, hand over the input, close the input, wait for
        // the end, then collect both streams. Tests can therefore look at files and results
        // directly after the call.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        // With either XDG variable taken over from the developer's session, the standard folders
        // would lie outside the temporary home. Without them they default to .local/share and
        // .config under HOME, the places where DataFolder() and the settings test put their files.
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        for (const auto& [name, value] : m_env)
            env.insert(name, value);
        // The environment has to be set before start(), as the process receives it when it is
        // launched.
        p.setProcessEnvironment(env);
        // QUORVANE_COUNT has to be defined by the build as a quoted string literal, since
        // QStringLiteral and the argv array of the pipe test both use it as one. The arguments go
        // over as a list with no shell between, so blanks, tabs and line breaks in them arrive
        // unchanged.
        p.start(QStringLiteral(QUORVANE_COUNT), arguments);
        // An empty input and no input come to the same thing: the tool finds its standard input at
        // its end at once.
        if (!input.isEmpty())
            p.write(input);
        // A command that reads standard input, such as batch, waits for the end of it. Left open,
        // the channel would keep such a run going until the 30 second limit below. What was
        // written before is still delivered first.
        p.closeWriteChannel();
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // so cannot stand in a function that returns a TResult. After a timeout the test is marked
        // as failed but goes on with whatever was collected.
        EXPECT_TRUE(p.waitForFinished(30000));
        // QString::fromUtf8 takes a U+FEFF at the very start of a stream for a byte order mark and
        // drops it. An expectation about the first character of Out or Err has to allow for that.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // The folder is the default XDG data location under the temporary home, so it agrees with the
    // tool's own only while Run removes XDG_DATA_HOME. Nothing creates it in advance: WriteFile
    // makes it on demand, and a test that bypasses WriteFile has to call mkpath itself.
    QString DataFolder() const { return m_home.filePath(QStringLiteral(".local/share/KELMBRAT/Quorvane")); }

    // Missing parent folders are created and an existing file is replaced, since WriteOnly
    // truncates. The file is closed when f goes out of scope, so a Run that follows sees all the
    // bytes. A failed open returns from this helper only: the failure is recorded, and the calling
    // test carries on.
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Gives a comparable picture of which files exist, so that two calls around a Run show whether
    // the tool added or removed one. It compares paths, not contents.
    QStringList FilesUnderHome() const
    {
        QStringList files;
        // Without QDir::Hidden the iterator would skip .local and .config, which are the very
        // folders where the tool's files would appear.
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        // The iterator promises no order, so the list is sorted to make two snapshots equal when
        // they hold the same files.
        files.sort();
        return files;
    }
};

} // namespace

// With --count-start-day both ends count, which makes 365 days rather than 364. The percentages
// are cut, not rounded: 240/365 is 65.7 and prints as 65, 125/365 is 34.2 and prints as 34, so the
// two need not add up to 100.
TEST_F(CountToolTest, CountPrintsTheWindowsAnswer)
{
    // 2026 with the standard files: 365 days, 125 rest days (weekends, 17 weekday
    // holidays, 1/2 and 12/29-31), 240 working days.
    const TResult r = Run({QStringLiteral("count"), QStringLiteral("2026/1/1"), QStringLiteral("2026-12-31"),
                           QStringLiteral("--count-start-day")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("2026/1/1から2026/12/31まで 365日\n平日： 240日（65%）\n休日： 125日（34%）\n1年\n"));
    EXPECT_TRUE(r.Err.isEmpty());
}

// The period spans all the years the tool accepts. From 1601/1/1 to 2999/12/31 there are 510,974
// days with both ends, and 510,973 here because the start day is not counted by default. Both that
// number and the 1,399 years are large enough to need a separator.
TEST_F(CountToolTest, CountGroupsItsDigitsAsTheWindowDoesInEveryLocale)
{
    // The window's counts are ASCII digits in groups of three joined by the
    // locale's separator; count printed 5,10,973 (Indian groups) and
    // Arabic-Indic digits.
    const struct {
        const char* Locale;
        // The leading blank matters: together with endsWith it makes the number begin right there,
        // so a stray group of digits in front would be noticed.
        QString Days;
        QString Years;
    } kCases[] = {
        {"ja_JP.UTF-8", QStringLiteral(" 510,973日"), QStringLiteral("1,399年")},
        {"en_IN.UTF-8", QStringLiteral(" 510,973日"), QStringLiteral("1,399年")},
        {"ar_EG.UTF-8", QStringLiteral(" 510\u066C973日"), QStringLiteral("1\u066C399年")},
        {"de_DE.UTF-8", QStringLiteral(" 510.973日"), QStringLiteral("1.399年")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Locale);
        // Both variables are set because LC_ALL overrides LANG, and a value inherited from the
        // developer's session would otherwise decide the locale. Assigning the whole list also
        // drops the pair of the previous case.
        m_env = {{QStringLiteral("LC_ALL"), QString::fromLatin1(c.Locale)},
                 {QStringLiteral("LANG"), QString::fromLatin1(c.Locale)}};
        const TResult r = Run({QStringLiteral("count"), QStringLiteral("1601/1/1"), QStringLiteral("2999/12/31")});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        const QStringList lines = r.Out.split(u'\n');
        // The year line is the fourth, after the period, the working days and the rest days.
        // ASSERT stops the test here because indexing a shorter list below would be out of range.
        ASSERT_GE(lines.size(), 4);
        EXPECT_TRUE(lines[0].endsWith(c.Days)) << lines[0].toStdString();
        EXPECT_TRUE(lines[3].startsWith(c.Years)) << lines[3].toStdString();
        // isDigit() is true for the digits of other scripts too, and those lie above 0x7F, so this
        // finds an Arabic-Indic digit anywhere in the answer. The separator U+066C is punctuation,
        // not a digit, and passes.
        for (const QString& line : lines)
            for (const QChar ch : line)
                EXPECT_FALSE(ch.isDigit() && ch.unicode() > 0x7F) << line.toStdString();
    }
}

TEST_F(CountToolTest, CountOrdersTheDatesAndHonoursTheOptions)
{
    // The later date is given first. The JSON still has the earlier one as "from", and the count
    // is 10 - 1 = 9 days because the start day stays out.
    const TResult plain = Run({QStringLiteral("count"), QStringLiteral("2026/1/10"), QStringLiteral("2026/1/1"),
                               QStringLiteral("--json")});
    ASSERT_EQ(plain.ExitCode, 0) << plain.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(plain.Out.toUtf8()).object();
    EXPECT_EQ(o[QStringLiteral("from")].toString(), QStringLiteral("2026-01-01"));
    EXPECT_EQ(o[QStringLiteral("to")].toString(), QStringLiteral("2026-01-10"));
    EXPECT_EQ(o[QStringLiteral("days")].toInt(), 9);
    // 1/2, 1/3 (year end), 1/4 (Sunday), 1/10 (Saturday); 1/1 itself not counted.
    EXPECT_EQ(o[QStringLiteral("rest_days")].toInt(), 4);
    EXPECT_EQ(o[QStringLiteral("working_days")].toInt(), 5);
    // Cut, not rounded: 4/9 is 44.4 and gives 44, 5/9 is 55.6 and gives 55, not 56.
    EXPECT_EQ(o[QStringLiteral("rest_percent")].toInt(), 44);
    EXPECT_EQ(o[QStringLiteral("working_percent")].toInt(), 55);
    EXPECT_EQ(o[QStringLiteral("years")].toInt(), 0);
    EXPECT_EQ(o[QStringLiteral("months")].toInt(), 0);

    // Without national holidays 2/11 (Wednesday) is a working day.
    const auto restDays = [this](const QStringList& extra) {
        // The start day 2/10 is not counted, so 2/11 is the only day in the period and rest_days
        // can be only 0 or 1. The default of -1 keeps a failed run, whose output has no such
        // member, from looking like an answer of 0.
        const TResult r = Run(QStringList{QStringLiteral("count"), QStringLiteral("2026/2/10"),
                                          QStringLiteral("2026/2/11"), QStringLiteral("--json")} +
                              extra);
        return QJsonDocument::fromJson(r.Out.toUtf8()).object()[QStringLiteral("rest_days")].toInt(-1);
    };
    EXPECT_EQ(restDays({}), 1);
    EXPECT_EQ(restDays({QStringLiteral("--ignore-national")}), 0);

    // An empty period has no shares.
    const TResult same = Run({QStringLiteral("count"), QStringLiteral("2026/2/11"), QStringLiteral("2026/2/11"),
                              QStringLiteral("--json")});
    const QJsonObject s = QJsonDocument::fromJson(same.Out.toUtf8()).object();
    // toInt(-1) tells a real 0 from a missing member. In the same way isNull() below is true only
    // for a member that is present and null, as a missing one reads as undefined.
    EXPECT_EQ(s[QStringLiteral("days")].toInt(-1), 0);
    EXPECT_TRUE(s[QStringLiteral("rest_percent")].isNull());
}

TEST_F(CountToolTest, NamedDatesComeFromDayTxt)
{
    // The file holds a good entry, and one whose date does not exist. The first run asks for the
    // good one in lower case and gets it back in the file's own spelling, with 31 days from
    // 2000/1/1 to 2000/2/1.
    const QString day = m_home.filePath(QStringLiteral("Day.TXT"));
    WriteFile(day, "今日,Today\nBirthday,2000/1/1\nbad,2000/2/30\n");
    const TResult r = Run({QStringLiteral("--day"), day, QStringLiteral("count"), QStringLiteral("birthday"),
                           QStringLiteral("2000/2/1")});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Birthdayから2000/2/1まで 31日\n"))) << r.Out.toStdString();
    // The bad line is reported once, naming the file, and does not stop the tool.
    EXPECT_EQ(r.Err, QDir::toNativeSeparators(day) +
                         QStringLiteral(": \"bad,2000/2/30\" は日付に変換できません。(1)\n"));

    // A name that is not in the file and a name whose definition is malformed both end with status
    // 2 but have different messages. endsWith is used here because the report about the file's bad
    // line also goes to standard error.
    const TResult unknown = Run({QStringLiteral("--day"), day, QStringLiteral("count"), QStringLiteral("誕生日"),
                                 QStringLiteral("2000/2/1")});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.endsWith(QStringLiteral("\"誕生日\": 日付が定義されていません。追加して下さい。\n")));
    const TResult broken = Run({QStringLiteral("--day"), day, QStringLiteral("after"), QStringLiteral("bad"),
                                QStringLiteral("1")});
    EXPECT_EQ(broken.ExitCode, 2);
    EXPECT_TRUE(broken.Err.contains(QStringLiteral("日付の定義 \"bad,2000/2/30\" に誤りがあります。")));
}

TEST_F(CountToolTest, DateArgumentsThatAreNoWrittenDateAreLookedUpAsNames)
{
    // What no written form reads is looked up as a name (the forms themselves
    // are tested with the date reader); one written as a date would be that
    // is no name is called a malformed date.
    const struct {
        const char* Argument;
        // A row for an error has to contain an ASCII double quote and a row for a success must
        // not, since the expected exit status below is derived from that.
        const char* Answer; // the first line of the answer, or the end of the error line
    } kCases[] = {
        {"2026/1/5", "2026/1/5から2026/1/10まで 5日"},
        {"2026/01/05", "2026/1/5から2026/1/10まで 5日"},
        {"2026-01-05", "2026/1/5から2026/1/10まで 5日"},
        {"2026/1/5\n", "\"2026/1/5\n\": 日付が定義されていません。追加して下さい。"},
        {"2026-1-5", "2026/1/5から2026/1/10まで 5日"},
        {"2026/001/5", "\"2026/001/5\" は日付ではありません。"}, // written as a date would be
        {"2026/1/05x", "\"2026/1/05x\": 日付が定義されていません。追加して下さい。"},
        {"2026/1-5", "\"2026/1-5\" は日付ではありません。"}, // written as a date would be
        {"０２６/1/5", "\"０２６/1/5\" は日付ではありません。"}, // written as a date would be
        {"2026/13/5", "\"2026/13/5\" は日付ではありません。"},
        {"2026-02-29", "\"2026-02-29\" は日付ではありません。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Argument);
        const TResult r = Run({QStringLiteral("count"), QString::fromUtf8(c.Argument), QStringLiteral("2026/1/10")});
        const QString answer = QString::fromUtf8(c.Answer);
        // The branch follows the status the tool really gave, so a refusal that should have been
        // an answer fails on its text as well as on its status. Errors are compared by their end
        // because other text may stand before the message.
        if (r.ExitCode == 0)
            EXPECT_EQ(r.Out.section(u'\n', 0, 0), answer);
        else
            EXPECT_TRUE(r.Err.endsWith(answer + u'\n')) << r.Err.toStdString();
        // Error texts quote the argument and answers do not, so the quote alone selects the
        // status: \"2026/13/5\" in the answer means 2, while the line with 5日 means 0.
        EXPECT_EQ(r.ExitCode, answer.contains(u'"') ? 2 : 0);
    }
}

// The listing has three heading lines, so the day with zero-based number n in the year stands at
// lines[3 + n]. 30 April is day 31 + 28 + 31 + 30 = 120 of 2019, hence index 3 + 119. The closing
// line break adds one empty element to the split.
TEST_F(CountToolTest, ListWritesTheYearListing)
{
    const TResult r = Run({QStringLiteral("list"), QStringLiteral("2019")});
    ASSERT_EQ(r.ExitCode, 0);
    const QStringList lines = r.Out.split(u'\n');
    ASSERT_EQ(lines.size(), 3 + 365 + 1); // the last line ends with a break too
    EXPECT_EQ(lines[0], QStringLiteral("○：休日　○がない日は休みではありません。"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3 + 119], QStringLiteral("4/30\t○　休　　")); // a sandwiched day, not a national holiday
    EXPECT_EQ(lines[3 + 120], QStringLiteral("5/1\t○祝休　　"));
    // A leap year has one line more: three headings and 366 days, each with its line break. The
    // year 3000 in the next check lies just past the last supported year, 2999.
    EXPECT_EQ(Run({QStringLiteral("list"), QStringLiteral("2016")}).Out.count(u'\n'), 3 + 366);
    EXPECT_EQ(Run({QStringLiteral("list"), QStringLiteral("3000")}).ExitCode, 2);
}

// N counts working days forward, or backward when negative, and 0 gives the date itself. From
// Friday 2026-12-25 one step passes the weekend to Monday 12/28. The last two rows are mirror
// images: 2027/1/8 and 2027/1/12 are one step apart in both directions.
TEST_F(CountToolTest, AfterStepsOverRestDays)
{
    const struct {
        const char* Date;
        const char* N;
        const char* Expected;
    } kCases[] = {
        {"2026-12-25", "0", "2026/12/25\n"},
        {"2026-12-25", "1", "2026/12/28\n"},
        {"2026-12-28", "1", "2027/1/4\n"},  // over the year-end holidays
        {"2027-01-08", "1", "2027/1/12\n"}, // over the weekend and Coming-of-Age Day
        {"2027-01-12", "-1", "2027/1/8\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Date);
        const TResult r = Run({QStringLiteral("after"), QString::fromUtf8(c.Date), QString::fromUtf8(c.N)});
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Out, QString::fromUtf8(c.Expected));
    }
    // Only 2999/12/31 is left after the start date, so five working days cannot fit within the
    // range. The refusal has to leave standard output empty, or a script would take partial text
    // for a date.
    const TResult past = Run({QStringLiteral("after"), QStringLiteral("2999/12/30"), QStringLiteral("5")});
    EXPECT_EQ(past.ExitCode, 2);
    EXPECT_TRUE(past.Out.isEmpty());
}

// check has three outcomes for a caller: 0 without problems, 1 with problems, and 2, as in the
// other commands, when it cannot do its work. The summary goes to standard output and one line for
// each problem to standard error.
TEST_F(CountToolTest, CheckReportsEveryProblemNamingItsFile)
{
    const TResult good = Run({QStringLiteral("check")});
    EXPECT_EQ(good.ExitCode, 0);
    EXPECT_EQ(good.Out, QStringLiteral("問題はありません。\n"));

    // TEST_DATA_DIR and RESOURCES_DIR are string literals from the build that join with the
    // literal beside them. The --day option names Day.TXT separately from the folder given with
    // --data.
    const QString broken = QStringLiteral(TEST_DATA_DIR "/broken");
    const TResult bad = Run({QStringLiteral("check"), QStringLiteral("--data"), broken,
                             QStringLiteral("--day"), QStringLiteral(RESOURCES_DIR "/Day.TXT")});
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_EQ(bad.Out, QStringLiteral("6 件の問題があります。\n"));
    const QStringList err = bad.Err.split(u'\n', Qt::SkipEmptyParts);
    // The positions below rely on the order of the reports: Holiday.TXT comes first, then
    // Specialday.TXT, and Syuubun.TXT last. Adding a problem to one of the broken files changes
    // both the count of 6 and these indexes.
    ASSERT_EQ(err.size(), 6);
    EXPECT_TRUE(err[0].startsWith(QDir::toNativeSeparators(broken + QStringLiteral("/Holiday.TXT: 月の指定"))));
    EXPECT_TRUE(err[1].contains(QStringLiteral("Specialday.TXT: 休む曜日の記述 \"sun\" に誤りがあります。 Sun,")));
    EXPECT_TRUE(err[5].contains(QStringLiteral("Syuubun.TXT: ")));
}

// The steps build on one another: each adds or removes one file in the same home and asks the same
// question again, so their order cannot be changed freely.
TEST_F(CountToolTest, FilesFollowTheSettingsThenTheDataFolderThenTheShippedFiles)
{
    // A Holiday.TXT named by the settings file wins; the others fall back to the shipped files.
    const QString custom = m_home.filePath(QStringLiteral("custom/Holiday.TXT"));
    WriteFile(custom, "2026/6/1\n");
    WriteFile(DataFolder() + QStringLiteral("/Quorvane.INI"),
              QStringLiteral("[File]\r\nHoliday=%1\r\n").arg(custom).toUtf8());
    // A period of one day with its start day counted gives a rest_days of 0 or 1. 2026/6/1 is a
    // Monday, so the answer is 1 just when the custom Holiday.TXT that names it has been read.
    const QStringList june1{QStringLiteral("count"), QStringLiteral("2026/6/1"), QStringLiteral("2026/6/1"),
                            QStringLiteral("--count-start-day"), QStringLiteral("--json")};
    auto restDays = [](const TResult& r) {
        return QJsonDocument::fromJson(r.Out.toUtf8()).object()[QStringLiteral("rest_days")].toInt(-1);
    };
    EXPECT_EQ(restDays(Run(june1)), 1);
    // The settings file in the configuration folder wins over an earlier
    // version's in the data folder; the tool moves neither.
    const QString config = m_home.filePath(QStringLiteral(".config/quorvane/Quorvane.INI"));
    // This Holiday.TXT exists but is empty. At this point both settings files are present, one
    // pointing to the file with 6/1 and the other to the empty one, so the change from 1 to 0
    // shows which of the two was followed.
    const QString none = m_home.filePath(QStringLiteral("custom/none/Holiday.TXT"));
    WriteFile(none, "");
    WriteFile(config, QStringLiteral("[File]\r\nHoliday=%1\r\n").arg(none).toUtf8());
    EXPECT_EQ(restDays(Run(june1)), 0);
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("/Quorvane.INI")));
    // Both settings files have to go before the next step. Either one left behind would still name
    // its own Holiday.TXT, and the data folder's copy would not be tried.
    QFile::remove(config);
    // Without the settings file, the standard path in the data folder is read.
    QFile::remove(DataFolder() + QStringLiteral("/Quorvane.INI"));
    WriteFile(DataFolder() + QStringLiteral("/Holiday.TXT"), "");
    EXPECT_EQ(restDays(Run(june1)), 0);
    // The snapshot is taken after the last write of the test itself, so that a difference can come
    // only from the run of check that follows.
    const QStringList before = FilesUnderHome();
    Run({QStringLiteral("check")});
    EXPECT_EQ(FilesUnderHome(), before); // the tool writes nothing
}

// Each misuse has to give status 2, nothing on standard output and exactly one line on standard
// error. The table mixes errors of the command line, of a date and of a file, because a script
// should be able to treat them alike.
TEST_F(CountToolTest, WrongUsageAndUnreadableFilesExitWithTwo)
{
    const struct {
        QStringList Arguments;
        // A part of the message is enough here; the exact texts of several of these are pinned in
        // other tests.
        const char* ErrorPart;
    } kCases[] = {
        {{}, "コマンドを指定して下さい"},
        {{"bogus"}, "不明なコマンド bogus"},
        {{"count", "2026/1/1"}, "\"2026/1/1\" は月でも年でもありません"},
        {{"count", "2026/1/1", "2026/1/2", "2026/1/3"}, "count の引数の数が違います"},
        {{"count", "2026/1/1", "2026/1/2", "--fast"}, "不明なオプション --fast"},
        {{"count", "2026/2/30", "2026/1/2"}, "\"2026/2/30\" は日付ではありません"},
        {{"count", "1600/12/31", "2026/1/2"}, "範囲にありません"},
        {{"after", "2026/1/1", "x"}, "日数は整数で指定して下さい"},
        {{"count", "2026/1/1", "2026/1/2", "--holiday", "/nonexistent/Holiday.TXT"}, "/nonexistent/Holiday.TXT"},
        {{"count", "2026/1/1", "2026/1/2", "--data"}, "--data にはフォルダを指定して下さい"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TResult r = Run(c.Arguments);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.ErrorPart))) << r.Err.toStdString();
        // One line break means one message: a second one, such as a follow-on error after the
        // first, would fail here.
        EXPECT_EQ(r.Err.count(u'\n'), 1);
    }
}

TEST_F(CountToolTest, ArgumentsAreReadAsGnuToolsReadThem)
{
    // The file has to be written before the table is built into runs, because several rows name
    // it. Its one period is 9 days long, as the start day is not counted.
    const QString periods = m_home.filePath(QStringLiteral("periods.csv"));
    WriteFile(periods, "2026/1/1,2026/1/10\n");
    // This list has a heading and a single holiday. The run of verify-holidays that reads it
    // expects status 1 and a line for 2026/1/12, a holiday by the rules that the list does not
    // have.
    const QByteArray list = "国民の祝日・休日月日,国民の祝日・休日名称\n2026/1/1,元日\n";
    const struct {
        QStringList Arguments;
        QByteArray Input;
        int ExitCode;
        // Rows with ExitCode 2 look for their text in standard error, the others in standard
        // output. In the first two rows three steps back from 2026/5/7 pass the holidays of early
        // May: 5/1, 4/30, then over 4/29 to 4/28.
        const char* OutPart; // in standard output, or with ExitCode 2 in standard error
    } kCases[] = {
        // "--" ends the options: what follows is an argument, even "-3".
        {{"after", "--", "2026/5/7", "-3"}, {}, 0, "2026/4/28"},
        {{"after", "2026/5/7", "-3"}, {}, 0, "2026/4/28"},
        {{"count", "2026/1/1", "--", "--json"}, {}, 2, "\"--json\""},
        // A value after "=" or as the next word; "-" is standard input.
        {{"batch", "--input=" + periods}, {}, 0, "2026-01-01,2026-01-10,9,"},
        {{"batch", "--input", periods}, {}, 0, "2026-01-01,2026-01-10,9,"},
        {{"batch", "--input", "-"}, "2026/1/1,2026/1/10\n", 0, "2026-01-01,2026-01-10,9,"},
        {{"verify-holidays", "-"}, list, 1, "2026/1/12 "},
        {{"--data=" + m_home.filePath(QStringLiteral("none")), "count", "2026/1/1", "2026/1/2"}, {}, 2, "none/Holiday.TXT"},
        // Options anywhere; short ones.
        {{"-h"}, {}, 0, "使い方: quorvane-count"},
        {{"count", "-h", "--fast"}, {}, 0, "使い方: quorvane-count"},
        {{"--json", "count", "2026/1/10", "2026/1/1"}, {}, 0, "\"days\":9"},
        // We used to refuse "-x" as a wrong number of arguments.
        {{"count", "2026/1/1", "2026/1/2", "-x"}, {}, 2, "不明なオプション -x です。"},
        {{"count", "2026/1/1", "2026/1/2", "--json=yes"}, {}, 2, "--json は値を取りません。"},
        {{"batch", "--input"}, {}, 2, "--input にはファイルを指定して下さい。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        // Rows with an empty input still get their standard input closed by Run, so a row that
        // reads "-" by mistake ends instead of waiting.
        const TResult r = Run(c.Arguments, c.Input);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err.toStdString();
        EXPECT_TRUE((c.ExitCode == 2 ? r.Err : r.Out).contains(QString::fromUtf8(c.OutPart)))
            << r.Out.toStdString() << r.Err.toStdString();
    }
}

TEST_F(CountToolTest, TodayYesterdayAndTomorrowAreReadWhereverADateIs)
{
    // The documented "is-rest today" used to fail: "today" was an unknown name.
    const QDate today = QDate::currentDate();
    const auto iso = [](QDate d) { return d.toString(Qt::ISODate); };
    const struct {
        QStringList Arguments;
        const char* Member;
        QString Expected;
    } kCases[] = {
        {{"count", "yesterday", "tomorrow", "--json"}, "from", iso(today.addDays(-1))},
        {{"count", "YESTERDAY", "Tomorrow", "--json"}, "to", iso(today.addDays(1))},
        {{"is-rest", "today", "--json"}, "date", iso(today)},
        {{"after", "today", "0", "--json"}, "date", iso(today)},
        {{"count", " today\t", "今日", "--json"}, "days", QStringLiteral("0")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TResult r = Run(c.Arguments);
        EXPECT_LE(r.ExitCode, 1) << r.Err.toStdString();
        const QJsonValue v = QJsonDocument::fromJson(r.Out.toUtf8()).object()[QString::fromLatin1(c.Member)];
        // The members are of two JSON types: "days" is a number and the dates are strings. Both
        // are brought to text so that one Expected column can serve them.
        EXPECT_EQ(v.isDouble() ? QString::number(v.toInt()) : v.toString(), c.Expected) << r.Out.toStdString();
    }
    // In batch too, where "today,tomorrow" is a period, not a heading.
    const TResult batch = Run({QStringLiteral("batch")}, "today,tomorrow\n");
    EXPECT_EQ(batch.ExitCode, 0) << batch.Err.toStdString();
    // Only from, to and the 1 day between them are known in advance. The working and rest days
    // depend on the date, so they are copied from the answer itself with section(u',', 3), and the
    // comparison then checks just the first three fields. value(1) gives an empty string, not an
    // error, when the row is missing.
    EXPECT_EQ(batch.Out.split(u'\n').value(1), iso(today) + u',' + iso(today.addDays(1)) + u',' + u'1' + u',' +
                                                    batch.Out.split(u'\n').value(1).section(u',', 3));
}

// No Day.TXT is written here, so names come from the standard file, where 誕生日 is defined. A blank
// around an argument is removed before the date forms or the names are tried.
TEST_F(CountToolTest, ArgumentsAreTrimmedAndAMalformedDateIsCalledSo)
{
    const struct {
        QStringList Arguments;
        int ExitCode;
        const char* Part; // of standard output, or of standard error with exit 2
    } kCases[] = {
        {{"count", " 2026/4/1", "2026/4/30 "}, 0, "2026/4/1から2026/4/30まで 29日"},
        {{"count", "\t誕生日 ", "2026/1/1"}, 0, "誕生日から2026/1/1まで"},
        // We used to answer these with the unknown-name message (…追加して下さい).
        {{"count", "2026/4", "2026/4/30"}, 2, "\"2026/4\" は日付ではありません。"},
        {{"count", "26/4/1", "2026/4/30"}, 2, "\"26/4/1\" は日付ではありません。"},
        {{"count", "R8/4", "2026/4/30"}, 2, "\"R8/4\" は日付ではありません。"},
        {{"count", "今日だ", "2026/4/30"}, 2, "\"今日だ\": 日付が定義されていません。"},
        // Years as the dates write them; kanji era years of 100 and more.
        {{"list", "2027年"}, 0, "1/1\t"},
        {{"list", "２０２７年"}, 0, "1/1\t"},
        {{"count", "令和百年一月一日", "令和百年一月二日", "--json"}, 0, "\"from\":\"2118-01-01\""},
        {{"count", "令和二百十年一月一日", "2026/1/1"}, 0, "2228/1/1から2026/1/1まで"},
        {{"count", "令和九百九十年一月一日", "2026/1/1"}, 2, "範囲にありません"},
    };
    for (const auto& c : kCases) {
        // Joined with a bar rather than a blank, so that leading and trailing blanks of an
        // argument can be seen in a failure report.
        SCOPED_TRACE(c.Arguments.join(u'|').toStdString());
        const TResult r = Run(c.Arguments);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err.toStdString();
        EXPECT_TRUE((c.ExitCode == 2 ? r.Err : r.Out).contains(QString::fromUtf8(c.Part))) << r.Out.toStdString()
                                                                                           << r.Err.toStdString();
    }
}

TEST_F(CountToolTest, ScriptOptionsShapeTheOutput)
{
    const struct {
        QStringList Arguments;
        int ExitCode;
        // A null pointer and an empty string mean different things: null leaves the output
        // unchecked in the loop, while "" demands that nothing was written, as with --quiet.
        const char* Out; // the whole standard output, or with exit 2 a part of standard error
    } kCases[] = {
        // A whole month or year as the period, every day of it counted.
        {{"count", "2027-02"}, 0, "2027/2/1から2027/2/28まで 28日\n平日： 18日（64%）\n休日： 10日（35%）\n1ヶ月\n"},
        {{"count", "令和9年2月", "--iso"}, 0, "2027-02-01から2027-02-28まで 28日\n平日： 18日（64%）\n休日： 10日（35%）\n1ヶ月\n"},
        {{"count", "2027", "--json"}, 0,
         "{\"days\":365,\"from\":\"2027-01-01\",\"months\":0,\"rest_days\":123,\"rest_percent\":33,\"to\":\"2027-12-31\","
         "\"working_days\":242,\"working_percent\":66,\"years\":1}\n"},
        {{"count", "2027-13"}, 2, "\"2027-13\" は日付ではありません。"},
        {{"count", "abc"}, 2, "\"abc\" は月でも年でもありません。"},
        {{"days", "2027-02", "--rest-only", "--no-header"}, 0,
         "2027-02-06,Sat,1,週休日,休日\n2027-02-07,Sun,1,週休日,休日\n2027-02-11,Thu,1,祝日,建国記念の日\n"
         "2027-02-13,Sat,1,週休日,休日\n2027-02-14,Sun,1,週休日,休日\n2027-02-20,Sat,1,週休日,休日\n"
         "2027-02-21,Sun,1,週休日,休日\n2027-02-23,Tue,1,祝日,天皇誕生日\n2027-02-27,Sat,1,週休日,休日\n"
         "2027-02-28,Sun,1,週休日,休日\n"},
        // Dates that sort.
        {{"after", "2026-12-25", "10", "--iso"}, 0, "2027-01-15\n"},
        {{"is-rest", "2027/1/1", "--iso"}, 0, "2027-01-01 祝日 元日\n"},
        {{"list", "2027", "--iso"}, 0, nullptr},
        {{"after", "2026-12-25", "10", "--iso", "--era"}, 2, "after --era では --iso を使えません"},
        {{"count", "2027", "--iso", "--json"}, 2, "count --json では --iso を使えません。"},
        // The exit status alone.
        {{"is-rest", "2027/1/1", "-q"}, 0, ""},
        {{"is-rest", "2027/1/4", "--quiet"}, 1, ""},
        {{"check", "-q"}, 0, ""},
        {{"is-rest", "2027/1/1", "-q", "--json"}, 2, "is-rest --json では --quiet を使えません。"},
        // CSV without its heading.
        {{"days", "2027/1/1", "2027/1/2", "--no-header"}, 0, "2027-01-01,Fri,1,祝日,元日\n2027-01-02,Sat,1,休日,年末年始\n"},
        {{"days", "2027/1/1", "2027/1/2", "--no-header", "--json"}, 2, "days --json では --no-header を使えません。"},
        {{"count", "2027/1/1", "2027/1/2", "--no-header"}, 2, "count では --no-header を使えません。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TResult r = Run(c.Arguments);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err.toStdString();
        // Only the list row has no text; its output is a whole year and is sampled after the loop.
        if (!c.Out)
            continue;
        if (c.ExitCode == 2)
            EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Out))) << r.Err.toStdString();
        else
            EXPECT_EQ(r.Out, QString::fromUtf8(c.Out));
    }
    const TResult listed = Run({QStringLiteral("list"), QStringLiteral("2027"), QStringLiteral("--iso")});
    // Index 3 is the first line after the three headings, 1 January. Index 367 is 3 + 364, the
    // last of the 365 days.
    EXPECT_EQ(listed.Out.split(u'\n').value(3), QStringLiteral("2027-01-01\t○祝休　　"));
    EXPECT_EQ(listed.Out.split(u'\n').value(367), QStringLiteral("2027-12-31\t○　休　　"));
    const TResult batch = Run({QStringLiteral("batch"), QStringLiteral("--no-header")}, "2027/1/1,2027/1/10\n");
    // With --no-header the first row is already an answer. The 9 days after 1/1 hold 4 rest days
    // (1/2, 1/3, 1/9 and 1/10) and 5 working days (1/4 to 1/8).
    EXPECT_EQ(batch.Out, QStringLiteral("2027-01-01,2027-01-10,9,5,4\n"));
}

TEST_F(CountToolTest, EveryJsonOutputGivesAStableCodeBesideTheKind)
{
    // 2019/4/29 national, 2026/9/22 in-between (between 敬老の日 and 秋分の日),
    // 2019/5/6 substitute; 1/2 the standard Specialday.TXT's year end; 1/5 a
    // Saturday; 1/7 a working day.
    const struct {
        const char* Date;
        const char* Code;
    } kCases[] = {
        {"2019/4/29", "national"}, {"2026/9/22", "in_between"}, {"2019/5/6", "substitute"},
        {"2019/1/2", "workplace"}, {"2019/1/5", "weekly"},      {"2019/1/7", "working"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Date);
        // The same date is asked of two commands, so their codes are held equal to the table and
        // thereby to each other. days with equal ends gives exactly one JSON line, which can be
        // parsed as a single object.
        const TResult rest = Run({QStringLiteral("is-rest"), QString::fromLatin1(c.Date), QStringLiteral("--json")});
        EXPECT_EQ(QJsonDocument::fromJson(rest.Out.toUtf8()).object()[QStringLiteral("kind_code")].toString(),
                  QString::fromLatin1(c.Code));
        const TResult days = Run({QStringLiteral("days"), QString::fromLatin1(c.Date), QString::fromLatin1(c.Date),
                                  QStringLiteral("--json")});
        EXPECT_EQ(QJsonDocument::fromJson(days.Out.toUtf8()).object()[QStringLiteral("kind_code")].toString(),
                  QString::fromLatin1(c.Code));
    }
    const TResult list = Run({QStringLiteral("list"), QStringLiteral("2019"), QStringLiteral("--json")});
    const QStringList lines = list.Out.split(u'\n', Qt::SkipEmptyParts);
    // In JSON the listing has one object for each day and no heading lines, so index n is simply
    // the day n + 1 of the year: lines[6] is 7 January.
    ASSERT_EQ(lines.size(), 365);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0].toUtf8()).object()[QStringLiteral("kind_code")].toString(), QStringLiteral("national"));
    EXPECT_EQ(QJsonDocument::fromJson(lines[6].toUtf8()).object()[QStringLiteral("kind_code")].toString(), QStringLiteral("working"));
}

TEST_F(CountToolTest, BatchNamesTheFileAndLineOfEachBadRowAsGnuToolsDo)
{
    const QString input = m_home.filePath(QStringLiteral("rows.csv"));
    // The four lines are a good period, a blank line, a lone comma and a date that does not exist.
    // Each of them has to leave one row in the output, so that row n of the answer still belongs
    // to line n of the input.
    WriteFile(input, "2026/1/1,2026/1/31\n\n,\n2026/2/30,2026/3/1\n");
    const TResult r = Run({QStringLiteral("batch"), QStringLiteral("--input"), input});
    EXPECT_EQ(r.ExitCode, 1);
    // One row for each input row; the blank and the empty row used to pass without a word.
    EXPECT_EQ(r.Out, QStringLiteral("from,to,days,working_days,rest_days\n2026-01-01,2026-01-31,30,19,11\n,,,,\n,,,,\n"
                                    "2026/2/30,2026/3/1,,,\n"));
    // arg() replaces every %1 at once, so one call puts the file name into all three lines. Line
    // numbers start at 1 and count the blank line as well.
    EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: %1:2: 空の行です。日付を2つ、コンマかタブで区切って書いて下さい。\n"
                                    "quorvane-count: %1:3: 空の行です。日付を2つ、コンマかタブで区切って書いて下さい。\n"
                                    "quorvane-count: %1:4: \"2026/2/30\" は日付ではありません。\n")
                         .arg(input));
    // Standard input is "-"; a full-width count is read as after reads it.
    const TResult steps = Run({QStringLiteral("batch"), QStringLiteral("--after")}, "2027/1/12,－１\n2027/1/12,x\n");
    // A good row has its date and its full-width number rewritten in the plain form, while a
    // refused row gives back its fields as they were written: 2027-01-12 in the first and
    // 2027/1/12 in the second.
    EXPECT_EQ(steps.Out, QStringLiteral("from,n,date\n2027-01-12,-1,2027-01-08\n2027/1/12,x,\n"));
    EXPECT_EQ(steps.Err, QStringLiteral("quorvane-count: -:2: 日数は整数で指定して下さい: x\n"));
}

TEST_F(CountToolTest, HelpAndVersion)
{
    const TResult help = Run({QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0);
    // Only the presence of each command and option is checked, so the wording and layout of the
    // help may change without touching this list.
    for (const char* command : {"count FROM TO", "list YEAR", "after DATE N", "check", "quorvane-count list 2027", "batch",
                                "--input FILE", "ics FROM_YEAR [TO_YEAR]", "--include-weekly", "--working-days",
                                "verify-holidays LIST", "--names", "--write"})
        EXPECT_TRUE(help.Out.contains(QString::fromUtf8(command))) << command;
    const TResult version = Run({QStringLiteral("--version")});
    EXPECT_EQ(version.ExitCode, 0);
    // The number after the name is left out on purpose of the comparison, as it differs from
    // release to release.
    EXPECT_TRUE(version.Out.startsWith(QStringLiteral("quorvane-count ")));
}

TEST_F(CountToolTest, EveryCommandWhoseOutputCannotBeWrittenExitsWithTwo)
{
    // We used to exit 0 here: only batch and ics checked their writes.
    const QStringList kCases[] = {
        {QStringLiteral("count"), QStringLiteral("2026/1/1"), QStringLiteral("2026/12/31")},
        {QStringLiteral("count"), QStringLiteral("2026/1/1"), QStringLiteral("2026/12/31"), QStringLiteral("--json")},
        {QStringLiteral("list"), QStringLiteral("2026")},
        {QStringLiteral("after"), QStringLiteral("2026/1/1"), QStringLiteral("10")},
        {QStringLiteral("check")},
        {QStringLiteral("--help")},
        {QStringLiteral("--version")},
    };
    for (const QStringList& arguments : kCases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        // The process is set up by hand because Run collects standard output itself, and here it
        // has to go to a device. /dev/full can be opened like any file, but each write to it fails
        // with ENOSPC. As output may be buffered, the error can appear as late as the final flush.
        QProcess full;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        full.setProcessEnvironment(env);
        full.setStandardOutputFile(QStringLiteral("/dev/full"));
        full.start(QStringLiteral(QUORVANE_COUNT), arguments);
        ASSERT_TRUE(full.waitForFinished(30000));
        EXPECT_EQ(full.exitCode(), 2);
        // One line: the lead text and the system's reason (ENOSPC), in the user's language.
        const QString message = QString::fromUtf8(full.readAllStandardError());
        EXPECT_TRUE(message.startsWith(QStringLiteral("quorvane-count: 出力を書けません: "))) << message.toStdString();
        // A single line shows that the failure is reported once, however many writes failed before
        // the tool ended.
        EXPECT_EQ(message.count(u'\n'), 1) << message.toStdString();
    }
}

TEST_F(CountToolTest, AFullDiskIsNamedInJapaneseWhateverTheLocale)
{
    // We used to say "No space left on device" under C.UTF-8 (German under
    // de_DE), and "I/O error" for days and --help, whose failed write left
    // no errno behind.
    const QStringList kCases[] = {
        {QStringLiteral("list"), QStringLiteral("2027")},
        {QStringLiteral("days"), QStringLiteral("2027/1/1"), QStringLiteral("2027/12/31")},
        {QStringLiteral("--help")},
        {QStringLiteral("count"), QStringLiteral("2027/1/1"), QStringLiteral("2027/12/31")},
    };
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"}) {
        for (const QStringList& arguments : kCases) {
            // Both loops are named in the trace, since the same arguments run under three locales.
            SCOPED_TRACE(std::string(locale) + " " + arguments.join(u' ').toStdString());
            QProcess full;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), m_home.path());
            env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
            // LC_ALL has to be set along with LANG, because one inherited from the test's
            // environment would win over LANG and make the three rounds alike.
            env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
            full.setProcessEnvironment(env);
            full.setStandardOutputFile(QStringLiteral("/dev/full"));
            full.start(QStringLiteral(QUORVANE_COUNT), arguments);
            ASSERT_TRUE(full.waitForFinished(30000));
            EXPECT_EQ(full.exitCode(), 2);
            // The whole text is compared, so the reason must be the same for each locale and also
            // for each command, whether its output is short or a year long.
            EXPECT_EQ(QString::fromUtf8(full.readAllStandardError()),
                      QStringLiteral("quorvane-count: 出力を書けません: ディスクの空き容量が足りません\n"));
        }
    }
}

// QProcess would keep the reading end open, so this test builds the pipes and starts the tool
// itself. The reading end of out is closed before the spawn; with no reader left in either
// process, the first write that reaches the pipe must fail.
TEST_F(CountToolTest, APipeClosedByItsReaderIsAnErrorWhenSigpipeIsIgnored)
{
    // The reader is gone before the tool writes; with SIGPIPE ignored (as a
    // caller may have it) the write fails with EPIPE instead of ending the tool.
    int out[2];
    int err[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(err), 0);
    ::close(out[0]);
    // The empty braces clear the whole structure, including its signal mask and flags, before the
    // handler is set.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    // An ignored signal stays ignored in a started program, while a handler function would be
    // reset to the default. The setting therefore has to be made in this process before
    // posix_spawn, and it is put back straight after so that the rest of the test program is not
    // affected.
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the new process: its standard output becomes the pipe without a reader
    // and its standard error the pipe that this test reads. The reading end err[0] is of no use
    // there and is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // envp points into the bytes of this array, so it has to live until posix_spawn has returned.
    const QByteArray home = "HOME=" + QFile::encodeName(m_home.path());
    char* argv[] = {const_cast<char*>(QUORVANE_COUNT), const_cast<char*>("list"), const_cast<char*>("2026"), nullptr};
    // This is the complete environment of the tool, not an addition to the test's own: no XDG
    // variable can come in, and HOME again leads to the temporary folder.
    char* envp[] = {const_cast<char*>(home.constData()), const_cast<char*>("LANG=C.UTF-8"), nullptr};
    pid_t pid = 0;
    // The result is kept and checked only at the ASSERT below. An ASSERT here would leave the test
    // at once, with SIGPIPE still ignored and the pipe ends still open.
    const int spawned = ::posix_spawn(&pid, QUORVANE_COUNT, &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    ::sigaction(SIGPIPE, &previous, nullptr);
    ::close(out[1]);
    ::close(err[1]);
    ASSERT_EQ(spawned, 0);
    QByteArray message;
    char buffer[4096];
    // read() returns 0 only when each writing end is closed. This process has closed its own
    // err[1] above, so the loop ends when the tool does; with that end open it would wait for
    // ever. Reading before waitpid also means that the tool cannot get stuck on a full pipe.
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    ::close(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A tool ended by the signal would not have exited normally, so this tells a handled write
    // error from a death by SIGPIPE before the status is looked at.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(QString::fromUtf8(message), QStringLiteral("quorvane-count: 出力を書けません: 読み手が閉じたパイプです\n"));
}

TEST_F(CountToolTest, AfterRefusesStepsBeyondTheRangeEvenTheLargest)
{
    // -9223372036854775808 used to be negated (undefined behaviour).
    for (const char* n : {"-9223372036854775808", "9223372036854775807", "510974", "-510974"}) {
        // The range from 1601/1/1 to 2999/12/31 has 510,974 days, so that many steps lead out of
        // it from any date, even if every day were a working day. The other two values are the
        // ends of the signed 64-bit range, where the negative one has no positive counterpart.
        SCOPED_TRACE(n);
        const TResult r = Run({QStringLiteral("after"), QStringLiteral("2026/1/1"), QString::fromUtf8(n)});
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: 答えが 1601/1/1 から 2999/12/31 の範囲を超えます。\n"));
    }
}

TEST_F(CountToolTest, SpecialFilesAreRefusedAtOnceAndAControlCharacterStaysInItsMessage)
{
    // A FIFO used to block for good, /dev/zero to read until memory ran out.
    const QString fifo = m_home.filePath(QStringLiteral("fifo.TXT"));
    // mkfifo makes a pipe with a name. Opening one for reading normally waits until somebody opens
    // it for writing, which nobody does here, so a tool that simply opened it would run into the
    // time limit of Run.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        const TResult r = Run({QStringLiteral("count"), QStringLiteral("2026/1/1"), QStringLiteral("2026/1/2"),
                               QStringLiteral("--holiday"), path});
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: ファイル \"%1\" を開けません。通常のファイルではありません。\n")
                             .arg(path));
    }
    // A NUL inside a line: its message stays whole on its own line, the next one on the next.
    const QString holiday = m_home.filePath(QStringLiteral("Holiday.TXT"));
    // The length of 11 has to be given, because a QByteArray built from the bare literal would end
    // at the NUL after 1/1. The count is 6 bytes for the first line with its line break and 5 for
    // the second.
    WriteFile(holiday, QByteArray("1/1\0x\n13/1\n", 11));
    const TResult r = Run({QStringLiteral("check"), QStringLiteral("--holiday"), holiday});
    EXPECT_EQ(r.ExitCode, 1);
    const QStringList err = r.Err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(err.size(), 2) << r.Err.toStdString();
    // U+2400 is the visible symbol for NUL. The message shows it in place of the raw character, so
    // the text after it, here the x, is still there to read.
    EXPECT_TRUE(err[0].contains(QStringLiteral("\"1/1\u2400x\""))) << err[0].toStdString();
    EXPECT_TRUE(err[1].contains(QStringLiteral("\"13/1\""))) << err[1].toStdString();
}

TEST_F(CountToolTest, ASettingsFileThatCannotBeReadIsSaidAndPassedOver)
{
    // mkfifo does not create folders, so the data folder has to be made first.
    QDir().mkpath(DataFolder());
    const QString ini = DataFolder() + QStringLiteral("/Quorvane.INI");
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    // The contrast with a rule file named by --holiday: a named one that is no regular file stops
    // the tool with status 2, while here the settings are optional, so count still answers with
    // status 0 and only adds the message to standard error.
    const TResult r = Run({QStringLiteral("count"), QStringLiteral("2026/1/1"), QStringLiteral("2026/1/10")});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_FALSE(r.Out.isEmpty());
    EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: ファイル \"%1\" を開けません。通常のファイルではありません。\n").arg(ini));
}

TEST_F(CountToolTest, BatchCountsEveryLineAsCountDoes)
{
    const QString day = m_home.filePath(QStringLiteral("Day.TXT"));
    WriteFile(day, "今日,Today\n入社日,2020/4/1\n");
    // The rows mix what batch accepts: a heading, a name, a comma and a tab as separators, two
    // ways of writing dates, and a period with the later date first. The heading of the input
    // gives no row of its own, which leaves one heading, two answers and the empty end of the
    // split.
    const QByteArray input = "from,to\n入社日,2026/4/1\n2026/1/10\t2026-01-01\n";
    const TResult csv = Run({QStringLiteral("batch"), QStringLiteral("--day"), day}, input);
    EXPECT_EQ(csv.ExitCode, 0) << csv.Err.toStdString();
    EXPECT_TRUE(csv.Err.isEmpty());
    const QStringList lines = csv.Out.split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("from,to,days,working_days,rest_days"));
    EXPECT_EQ(lines[2], QStringLiteral("2026-01-01,2026-01-10,9,5,4"));
    EXPECT_EQ(lines[3], QString());
    // The same answer as count gives for the same period.
    const TResult single = Run({QStringLiteral("--day"), day, QStringLiteral("count"), QStringLiteral("入社日"),
                                QStringLiteral("2026/4/1"), QStringLiteral("--json")});
    const QJsonObject o = QJsonDocument::fromJson(single.Out.toUtf8()).object();
    // The expected row is put together from the members that count gives, so the numbers of this
    // long period need not be fixed here. The arg() calls fill %1 to %3 in order.
    EXPECT_EQ(lines[1], QStringLiteral("2020-04-01,2026-04-01,%1,%2,%3")
                            .arg(o[QStringLiteral("days")].toInt())
                            .arg(o[QStringLiteral("working_days")].toInt())
                            .arg(o[QStringLiteral("rest_days")].toInt()));

    // The options apply to every line, from a file as from standard input.
    const QString file = m_home.filePath(QStringLiteral("periods.tsv"));
    WriteFile(file, "2026/2/11\t2026/2/11\n2026/2/10\t2026/2/11\n");
    // With both options the first row shows their effect on its own: equal dates give 0 days
    // without --count-start-day, and 2/11 would be a rest day without --ignore-national.
    const TResult json = Run({QStringLiteral("batch"), QStringLiteral("--input"), file, QStringLiteral("--json"),
                              QStringLiteral("--count-start-day"), QStringLiteral("--ignore-national")});
    EXPECT_EQ(json.ExitCode, 0);
    EXPECT_EQ(json.Out, QStringLiteral(
                            "{\"from\":\"2026-02-11\",\"to\":\"2026-02-11\",\"days\":1,\"working_days\":1,\"rest_days\":0}\n"
                            "{\"from\":\"2026-02-10\",\"to\":\"2026-02-11\",\"days\":2,\"working_days\":2,\"rest_days\":0}\n"));
}

TEST_F(CountToolTest, BatchGoesOnPastBadLinesAndExitsWithOne)
{
    // The last line has no line break and still has to be answered. The two bad lines in the
    // middle do not stop the run: their rows keep the fields as given, with the three counts left
    // empty, and the status becomes 1.
    const TResult r = Run({QStringLiteral("batch")}, "2026/1/1,2026/1/5\n退職日,2026/1/1\n2026/13/1,2026/1/1\n"
                                                     "2026/1/1,2026/1/6");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, QStringLiteral("from,to,days,working_days,rest_days\n2026-01-01,2026-01-05,4,1,3\n"
                                    "退職日,2026/1/1,,,\n2026/13/1,2026/1/1,,,\n2026-01-01,2026-01-06,5,2,3\n"));
    EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: -:2: \"退職日\": 日付が定義されていません。追加して下さい。\n"
                                    "quorvane-count: -:3: \"2026/13/1\" は日付ではありません。\n"));
}

TEST_F(CountToolTest, BatchFileAndUsageErrorsExitWithTwo)
{
    const TResult missing = Run({QStringLiteral("batch"), QStringLiteral("--input"), QStringLiteral("/nonexistent/p.csv")});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Out.isEmpty());
    EXPECT_TRUE(missing.Err.startsWith(QStringLiteral("quorvane-count: /nonexistent/p.csv: "))) << missing.Err.toStdString();

    const TResult folder = Run({QStringLiteral("batch"), QStringLiteral("--input"), m_home.path()});
    EXPECT_EQ(folder.ExitCode, 2);
    EXPECT_TRUE(folder.Err.contains(QStringLiteral("を読めません"))) << folder.Err.toStdString();

    // Output that cannot be written is an error, not a success.
    for (const QString& command : {QStringLiteral("batch"), QStringLiteral("ics")}) {
        SCOPED_TRACE(command.toStdString());
        QProcess full;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        full.setProcessEnvironment(env);
        full.setStandardOutputFile(QStringLiteral("/dev/full"));
        full.start(QStringLiteral(QUORVANE_COUNT), command == QStringLiteral("ics")
                                                       ? QStringList{command, QStringLiteral("2026")}
                                                       : QStringList{command});
        full.write("2026/1/1,2026/1/2\n");
        full.closeWriteChannel();
        ASSERT_TRUE(full.waitForFinished(30000));
        EXPECT_EQ(full.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(full.readAllStandardError()).contains(QStringLiteral("出力を書けません")));
    }

    EXPECT_EQ(Run({QStringLiteral("batch"), QStringLiteral("extra")}).ExitCode, 2);
    EXPECT_EQ(Run({QStringLiteral("batch"), QStringLiteral("--input")}).ExitCode, 2);

    // Names with an unreadable Day.TXT: the lines are reported and the status is 2.
    const TResult noDay = Run({QStringLiteral("batch"), QStringLiteral("--day"), QStringLiteral("/nonexistent/Day.TXT")},
                              "今日,2026/1/1\n2026/1/1,2026/1/2\n");
    // An unreadable Day.TXT raises the status to 2, above the 1 for bad lines. The first line
    // needs a name and is refused, but the second needs none and still gets its answer: one day,
    // 1/2, which is a rest day.
    EXPECT_EQ(noDay.ExitCode, 2);
    EXPECT_TRUE(noDay.Out.endsWith(QStringLiteral("今日,2026/1/1,,,\n2026-01-01,2026-01-02,1,0,1\n")));
    EXPECT_TRUE(noDay.Err.startsWith(QStringLiteral("quorvane-count: -:1: "))) << noDay.Err.toStdString();
    EXPECT_TRUE(noDay.Err.contains(QStringLiteral("/nonexistent/Day.TXT")));
}

TEST_F(CountToolTest, EraAndOtherWrittenDatesAreReadByEveryCommand)
{
    // The same date written in nine ways has to give one answer: 15 days left in December, then
    // 31, 28 and 31, together 105. The end date R9-3-31 is itself an era form, 2018 + 9 = 2027.
    const QString expected = QStringLiteral("2026/12/16から2027/3/31まで 105日\n");
    for (const char* from : {"R8/12/16", "令和8年12月16日", "r8.12.16", "令和８年１２月１６日", "20261216", "2026.12.16",
                             "2026-12-16", "２０２６/１２/１６", "令和八年十二月十六日"}) {
        SCOPED_TRACE(from);
        const TResult r = Run({QStringLiteral("count"), QString::fromUtf8(from), QStringLiteral("R9-3-31")});
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.startsWith(expected)) << r.Out.toStdString();
    }
    EXPECT_EQ(Run({QStringLiteral("after"), QStringLiteral("H31/4/26"), QStringLiteral("1")}).Out,
              QStringLiteral("2019/5/7\n")); // over the ten days of 2019's Golden Week
    // The two listings are compared with each other as a whole, so the check holds for whatever
    // rules the standard files contain.
    EXPECT_EQ(Run({QStringLiteral("list"), QStringLiteral("R9")}).Out, Run({QStringLiteral("list"), QStringLiteral("2027")}).Out);
    EXPECT_EQ(Run({QStringLiteral("list"), QStringLiteral("令和元年")}).Out,
              Run({QStringLiteral("list"), QStringLiteral("2019")}).Out);

    const struct {
        QStringList Arguments;
        const char* Error;
    } kRefused[] = {
        {{"count", "昭和64年1月8日", "2026/1/1"}, "昭和64年は1月7日までです。1月8日は平成元年1月8日です。"},
        {{"after", "平成31年5月1日", "1"}, "平成31年は4月30日までです。5月1日は令和元年5月1日です。"},
        {{"count", "2026/1/1", "令和0年5月1日"}, "令和0年はありません。令和は元年から数えます。"},
        {{"count", "M5/12/31", "2026/1/1"},
         "明治5年までは旧暦のため扱えません。明治6年1月1日（1873年1月1日）から指定できます。"},
        {{"count", "20260230", "2026/1/1"}, "\"20260230\" は日付ではありません。"},
        {{"list", "平成32年"}, "平成は31年までです。平成32年は令和2年です。"},
        {{"list", "1600"}, "年は 1601 から 2999 で指定して下さい: 1600"},
        {{"ics", "R0"}, "令和0年はありません。令和は元年から数えます。"},
        {{"check", "--era"}, "check では --era を使えません。--help で使い方を表示します。"},
        {{"ics", "2027", "--era"}, "ics では --era を使えません。--help で使い方を表示します。"},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TResult r = Run(c.Arguments);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: ") + QString::fromUtf8(c.Error) + u'\n');
    }
}

TEST_F(CountToolTest, AWrittenDateWinsOverANameOfTheSameSpelling)
{
    const QString day = m_home.filePath(QStringLiteral("Day.TXT"));
    // Each of the three spellings is also defined as a name for 2000/1/1. If the name won, the
    // answer would span more than 26 years instead of the 1 day checked below, and would begin
    // with the name rather than the date.
    WriteFile(day, "今日,Today\nR8/12/16,2000/1/1\n20261216,2000/1/1\n令和8年12月16日,2000/1/1\n");
    for (const char* written : {"R8/12/16", "20261216", "令和8年12月16日"}) {
        SCOPED_TRACE(written);
        const TResult r = Run({QStringLiteral("--day"), day, QStringLiteral("count"), QString::fromUtf8(written),
                               QStringLiteral("2026/12/17")});
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.startsWith(QStringLiteral("2026/12/16から2026/12/17まで 1日\n"))) << r.Out.toStdString();
    }
    const TResult help = Run({QStringLiteral("--help")});
    EXPECT_TRUE(help.Out.contains(QStringLiteral("名前と同じ書き方の日付は、日付として読みます。")));
    for (const char* form : {"令和8年4月1日", "R8/4/1", "20260401", "2026.4.1", "２０２６/４/１", "--era", "R9"})
        EXPECT_TRUE(help.Out.contains(QString::fromUtf8(form))) << form;
}

TEST_F(CountToolTest, EraOptionWritesEraDatesAndJsonAddsThem)
{
    const TResult count = Run({QStringLiteral("count"), QStringLiteral("2019/4/30"), QStringLiteral("2019/5/1"),
                               QStringLiteral("--era")});
    EXPECT_EQ(count.ExitCode, 0);
    EXPECT_TRUE(count.Out.startsWith(QStringLiteral("平成31年4月30日から令和元年5月1日まで 1日\n"))) << count.Out.toStdString();
    // Before 1873 the Western form stays; a named date keeps its name.
    const QString day = m_home.filePath(QStringLiteral("Day.TXT"));
    WriteFile(day, "今日,Today\n入社日,2020/4/1\n");
    const TResult old = Run({QStringLiteral("--day"), day, QStringLiteral("count"), QStringLiteral("1872/12/31"),
                             QStringLiteral("入社日"), QStringLiteral("--era")});
    EXPECT_TRUE(old.Out.startsWith(QStringLiteral("1872/12/31から入社日まで "))) << old.Out.toStdString();

    const TResult json = Run({QStringLiteral("count"), QStringLiteral("1872/12/31"), QStringLiteral("R8/12/16"),
                              QStringLiteral("--json"), QStringLiteral("--era")});
    // The members from and to stay in ISO form with --era; the era dates are added in an object of
    // their own. Its member for a date before 1873 is present and null, which a reader can tell
    // from a missing one.
    const QJsonObject o = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    EXPECT_EQ(o[QStringLiteral("from")].toString(), QStringLiteral("1872-12-31"));
    EXPECT_EQ(o[QStringLiteral("to")].toString(), QStringLiteral("2026-12-16"));
    const QJsonObject era = o[QStringLiteral("era")].toObject();
    EXPECT_TRUE(era[QStringLiteral("from")].isNull());
    EXPECT_EQ(era[QStringLiteral("to")].toString(), QStringLiteral("令和8年12月16日"));
    // Without --era the JSON is as it was.
    const TResult plain = Run({QStringLiteral("count"), QStringLiteral("2026/1/1"), QStringLiteral("2026/1/2"),
                               QStringLiteral("--json")});
    EXPECT_FALSE(QJsonDocument::fromJson(plain.Out.toUtf8()).object().contains(QStringLiteral("era")));

    EXPECT_EQ(Run({QStringLiteral("after"), QStringLiteral("2019/4/26"), QStringLiteral("1"), QStringLiteral("--era")}).Out,
              QStringLiteral("令和元年5月7日\n"));
    const TResult list = Run({QStringLiteral("list"), QStringLiteral("2019"), QStringLiteral("--era")});
    // With --era the listing is the plain one with a single line put in front, so the days begin
    // one line lower than in the other tests of list.
    EXPECT_EQ(list.Out, QStringLiteral("2019年（平成31年・令和元年）\n") + Run({QStringLiteral("list"), QStringLiteral("2019")}).Out);

    const TResult batch = Run({QStringLiteral("batch"), QStringLiteral("--era")}, "R8/12/16,2027-01-04\n");
    // From 2026/12/16 to 2027/1/4 are 19 days. The 9 working days are 12/17, 12/18, 12/21 to
    // 12/25, 12/28 and 1/4. In CSV the era form takes the place of the ISO date.
    EXPECT_EQ(batch.Out, QStringLiteral("from,to,days,working_days,rest_days\n令和8年12月16日,令和9年1月4日,19,9,10\n"));
}

TEST_F(CountToolTest, BatchReadsDayTxtOnlyForALineThatUsesAName)
{
    const QString missing = m_home.filePath(QStringLiteral("missing/Day.TXT"));
    const QString bad = m_home.filePath(QStringLiteral("Day-bad.TXT"));
    // One of the entries has an impossible date and another no comma, so a tool that opened this
    // file without need would show it by messages on standard error.
    WriteFile(bad, "今日,Today\nbad,2000/2/30\nnocomma\n");
    const QString counts = QStringLiteral("from,to,days,working_days,rest_days\n2026-01-01,2026-01-31,30,19,11\n");
    const struct {
        const char* Name;
        QString Day;
        QByteArray Input;
        int ExitCode;
        QString Out;
        QString Err;
    } kCases[] = {
        // A header uses no name: neither a missing nor a broken Day.TXT matters.
        {"header, missing", missing, "from,to\n2026-01-01,2026-01-31\n", 0, counts, {}},
        {"header, broken", bad, "from,to\n2026/1/1,2026/1/31\n", 0, counts, {}},
        {"no name, broken", bad, "2026/1/1,2026/1/31\n", 0, counts, {}},
        // A line that needs it says why it cannot have it.
        {"name, missing", missing, "from,to\n今日,2026/1/1\n", 2,
         QStringLiteral("from,to,days,working_days,rest_days\n今日,2026/1/1,,,\n"),
         QStringLiteral("quorvane-count: -:2: ファイル \"%1\" を開けません。").arg(missing)},
        // A first line of names is no header.
        {"names first", bad, "今日,今日\n", 0, QStringLiteral("from,to,days,working_days,rest_days\n"), {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const TResult r = Run({QStringLiteral("batch"), QStringLiteral("--day"), c.Day}, c.Input);
        EXPECT_EQ(r.ExitCode, c.ExitCode);
        // The answer of this row depends on the day the test runs, so only its heading and first
        // date are checked. QByteArrayView makes this a comparison of the text, not of two
        // pointers. The status is still 0, although the problems of the file are reported.
        if (QByteArrayView(c.Name) == "names first") {
            EXPECT_TRUE(r.Out.startsWith(c.Out + QDate::currentDate().toString(Qt::ISODate))) << r.Out.toStdString();
            EXPECT_TRUE(r.Err.startsWith(bad + QStringLiteral(": "))) << r.Err.toStdString(); // the file's problems
            continue;
        }
        EXPECT_EQ(r.Out, c.Out);
        // An empty Err demands that standard error is empty. Otherwise only the beginning is
        // compared, since further text may follow.
        if (c.Err.isEmpty())
            EXPECT_EQ(r.Err, QString());
        else
            EXPECT_TRUE(r.Err.startsWith(c.Err)) << r.Err.toStdString();
    }
}

TEST_F(CountToolTest, BatchChecksItsInputBeforeWritingAnything)
{
    const TResult folder = Run({QStringLiteral("batch"), QStringLiteral("--input"), m_home.path()});
    EXPECT_EQ(folder.ExitCode, 2);
    // Not even the CSV heading may have been written: a caller that redirects the output would
    // otherwise be left with a file that looks like an empty result.
    EXPECT_EQ(folder.Out, QString());
    EXPECT_TRUE(folder.Err.startsWith(QStringLiteral("quorvane-count: %1 を読めません: ").arg(m_home.path())))
        << folder.Err.toStdString();
}

// The rows cover a file with bad lines, a path that does not exist and a folder in place of a
// file. No status is fixed here: the two commands are only held to each other, text of the
// messages included.
TEST_F(CountToolTest, BatchAndCountGiveTheSameStatusForTheSameRuleFiles)
{
    const QString broken = QStringLiteral(TEST_DATA_DIR "/broken");
    const struct {
        const char* Option;
        QString File;
    } kCases[] = {{"--holiday", broken + QStringLiteral("/Holiday.TXT")},
                  {"--specialday", broken + QStringLiteral("/Specialday.TXT")},
                  {"--syunbun", m_home.filePath(QStringLiteral("missing/Syunbun.TXT"))},
                  {"--syuubun", m_home.path()}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Option);
        const TResult count = Run({QStringLiteral("count"), QStringLiteral("2026/1/1"), QStringLiteral("2026/1/31"),
                                   QString::fromLatin1(c.Option), c.File});
        const TResult batch = Run({QStringLiteral("batch"), QString::fromLatin1(c.Option), c.File}, "2026/1/1,2026/1/31\n");
        EXPECT_EQ(batch.ExitCode, count.ExitCode);
        EXPECT_EQ(batch.Err, count.Err);
    }
}

TEST_F(CountToolTest, ListAndAfterGiveJsonAndNoCommandIgnoresAnOption)
{
    const TResult after = Run({QStringLiteral("after"), QStringLiteral("2026-12-25"), QStringLiteral("10"), QStringLiteral("--json")});
    EXPECT_EQ(after.ExitCode, 0);
    // Ten working days after 12/25 are 12/28, 1/4 to 1/8 and 1/12 to 1/15. The members come in
    // alphabetical order, and the text comparison depends on that.
    EXPECT_EQ(after.Out, QStringLiteral("{\"date\":\"2027-01-15\",\"from\":\"2026-12-25\",\"n\":10}\n"));

    const TResult list = Run({QStringLiteral("list"), QStringLiteral("2026"), QStringLiteral("--json")});
    EXPECT_EQ(list.ExitCode, 0);
    const QStringList days = list.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(days.size(), 365);
    EXPECT_EQ(days[0], QStringLiteral("{\"date\":\"2026-01-01\",\"kind\":\"祝日\",\"kind_code\":\"national\",\"marks\":\"○祝休　　\",\"name\":\"元日\","
                                      "\"rest\":true,\"weekday\":\"Thu\"}"));
    // 10 May is day 31 + 28 + 31 + 30 + 10 = 130 of the year, so it stands at index 129, and the
    // working Monday after it at 130. Between them the lines show a day with a name and one whose
    // name is null.
    EXPECT_EQ(days[129], QStringLiteral("{\"date\":\"2026-05-10\",\"kind\":\"週休日\",\"kind_code\":\"weekly\",\"marks\":\"○　　日　\",\"name\":\"休日\","
                                        "\"rest\":true,\"weekday\":\"Sun\"}"));
    EXPECT_EQ(days[130], QStringLiteral("{\"date\":\"2026-05-11\",\"kind\":\"平日\",\"kind_code\":\"working\",\"marks\":\"　　　　　\",\"name\":null,"
                                        "\"rest\":false,\"weekday\":\"Mon\"}"));

    const struct {
        QStringList Arguments;
        const char* Message;
    } kRefused[] = {
        {{QStringLiteral("check"), QStringLiteral("--json")}, "check では --json を使えません。"},
        {{QStringLiteral("count"), QStringLiteral("2026/1/1"), QStringLiteral("2026/1/2"), QStringLiteral("--input"),
          QStringLiteral("x")},
         "count では --input を使えません。"},
        {{QStringLiteral("list"), QStringLiteral("2026"), QStringLiteral("--count-start-day")},
         "list では --count-start-day を使えません。"},
        {{QStringLiteral("after"), QStringLiteral("2026/1/1"), QStringLiteral("1"), QStringLiteral("--working-days")},
         "after では --working-days を使えません。"},
        {{QStringLiteral("ics"), QStringLiteral("2026"), QStringLiteral("--json")}, "ics では --json を使えません。"},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.Message);
        const TResult r = Run(c.Arguments);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Out, QString());
        // The rows hold only the part of the message that differs; the pointer to --help follows
        // in each of them and is added here. The comparison covers the whole of standard error.
        EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: ") + QString::fromUtf8(c.Message) +
                             QStringLiteral("--help で使い方を表示します。\n"));
    }
}

TEST_F(CountToolTest, ANameArgumentKeepsItsLeadingByteOrderMarkCharacter)
{
    const QString day = m_home.filePath(QStringLiteral("Day.TXT"));
    // The second line starts with U+FEFF, here as its three UTF-8 bytes. It is not the beginning
    // of the file, so it is part of the name, and the file defines two names that look the same on
    // a screen. A hex escape would swallow hex digits that follow it; the m after \xBF is none.
    WriteFile(day, "今日,Today\n\xEF\xBB\xBFmark,2026/1/5\nmark,2026/1/8\n");
    const TResult marked = Run({QStringLiteral("--day"), day, QStringLiteral("count"), QStringLiteral("\uFEFFmark"),
                                QStringLiteral("2026/1/10")});
    EXPECT_EQ(marked.ExitCode, 0) << marked.Err.toStdString();
    // The output starts with the name's U+FEFF; QString::fromUtf8 would take it for a mark.
    EXPECT_EQ(marked.Out.section(u'\n', 0, 0), QStringLiteral("markから2026/1/10まで 5日"));
    const TResult plain = Run({QStringLiteral("--day"), day, QStringLiteral("count"), QStringLiteral("mark"),
                               QStringLiteral("2026/1/10")});
    // The two answers tell the names apart: 5 days from 1/5 for the one with U+FEFF and 2 days
    // from 1/8 for the one without.
    EXPECT_EQ(plain.Out.section(u'\n', 0, 0), QStringLiteral("markから2026/1/10まで 2日"));
}

// A script can use the command as a condition: 0 is a rest day, 1 a working day, and 2 an error,
// in which case nothing is printed. The JSON form below changes the text and leaves the status as
// it is.
TEST_F(CountToolTest, IsRestAnswersByItsExitStatus)
{
    const struct {
        const char* Date;
        int ExitCode;
        const char* Out;
    } kCases[] = {
        {"2026/1/1", 0, "2026/1/1 祝日 元日\n"},
        {"2026/5/6", 0, "2026/5/6 振替休日 振替休日\n"},
        {"2026/1/10", 0, "2026/1/10 週休日 休日\n"},
        {"2026/1/5", 1, "2026/1/5 平日\n"},
        {"2026/2/30", 2, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Date);
        const TResult r = Run({QStringLiteral("is-rest"), QString::fromUtf8(c.Date)});
        EXPECT_EQ(r.ExitCode, c.ExitCode);
        EXPECT_EQ(r.Out, QString::fromUtf8(c.Out));
    }
    const TResult json = Run({QStringLiteral("is-rest"), QStringLiteral("2026-01-05"), QStringLiteral("--json")});
    EXPECT_EQ(json.ExitCode, 1);
    EXPECT_EQ(json.Out, QStringLiteral("{\"date\":\"2026-01-05\",\"kind\":\"平日\",\"kind_code\":\"working\",\"name\":null,\"rest\":false}\n"));
}

TEST_F(CountToolTest, DaysListsEveryDayWithTheKindsAndNamesOfIcs)
{
    // The later date is given first, and the rows still come in calendar order with both ends
    // included. Unlike count, days has no start day to leave out.
    const TResult csv = Run({QStringLiteral("days"), QStringLiteral("2026/5/6"), QStringLiteral("2026/5/2")});
    EXPECT_EQ(csv.ExitCode, 0);
    EXPECT_EQ(csv.Out, QStringLiteral("date,weekday,rest,kind,name\n"
                                      "2026-05-02,Sat,1,週休日,休日\n"
                                      "2026-05-03,Sun,1,祝日,憲法記念日\n"
                                      "2026-05-04,Mon,1,祝日,みどりの日\n"
                                      "2026-05-05,Tue,1,祝日,こどもの日\n"
                                      "2026-05-06,Wed,1,振替休日,振替休日\n"));
    const TResult rest = Run({QStringLiteral("days"), QStringLiteral("2026/5/6"), QStringLiteral("2026/5/12"),
                              QStringLiteral("--rest-only"), QStringLiteral("--json")});
    EXPECT_EQ(rest.Out, QStringLiteral("{\"date\":\"2026-05-06\",\"kind\":\"振替休日\",\"kind_code\":\"substitute\",\"name\":\"振替休日\",\"rest\":true,\"weekday\":\"Wed\"}\n"
                                       "{\"date\":\"2026-05-09\",\"kind\":\"週休日\",\"kind_code\":\"weekly\",\"name\":\"休日\",\"rest\":true,\"weekday\":\"Sat\"}\n"
                                       "{\"date\":\"2026-05-10\",\"kind\":\"週休日\",\"kind_code\":\"weekly\",\"name\":\"休日\",\"rest\":true,\"weekday\":\"Sun\"}\n"));
    // The rest days of a year are those of ics with the weekly ones.
    const TResult year = Run({QStringLiteral("days"), QStringLiteral("2027/1/1"), QStringLiteral("2027/12/31"),
                              QStringLiteral("--rest-only")});
    const TResult ics = Run({QStringLiteral("ics"), QStringLiteral("2027"), QStringLiteral("--include-weekly")});
    // One is subtracted for the CSV heading. Each remaining row is one rest day and has to match
    // one event of the calendar output, which includes Saturdays and Sundays only because of
    // --include-weekly.
    EXPECT_EQ(year.Out.count(u'\n') - 1, ics.Out.count(QStringLiteral("BEGIN:VEVENT")));
    // A single argument has to be a month or a year, so one full date alone is wrong usage.
    EXPECT_EQ(Run({QStringLiteral("days"), QStringLiteral("2026/1/1")}).ExitCode, 2);
}

TEST_F(CountToolTest, DaysWritesEraDatesWithEra)
{
    // The last day of 平成 and the first of 令和; before 1873 the ISO form stays.
    const TResult csv = Run({QStringLiteral("days"), QStringLiteral("2019/4/30"), QStringLiteral("2019/5/1"),
                             QStringLiteral("--era")});
    EXPECT_EQ(csv.ExitCode, 0);
    const QStringList lines = csv.Out.split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("平成31年4月30日,Tue,1,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("令和元年5月1日,Wed,1,"))) << lines[2].toStdString();
    // In JSON the date stays in ISO form and an "era" member is added. The two days lie on both
    // sides of the change, so the first has a null there and the second 明治6年1月1日.
    const TResult old = Run({QStringLiteral("days"), QStringLiteral("1872/12/31"), QStringLiteral("1873/1/1"),
                             QStringLiteral("--era"), QStringLiteral("--json")});
    const QStringList json = old.Out.split(u'\n');
    ASSERT_GE(json.size(), 2);
    EXPECT_TRUE(json[0].contains(QStringLiteral("\"date\":\"1872-12-31\""))) << json[0].toStdString();
    EXPECT_TRUE(json[0].contains(QStringLiteral("\"era\":null"))) << json[0].toStdString();
    EXPECT_TRUE(json[1].contains(QStringLiteral("\"era\":\"明治6年1月1日\""))) << json[1].toStdString();
}

TEST_F(CountToolTest, BatchAfterGivesAfterCommandsAnswerForEachLine)
{
    // Each line of batch --after against the after command run on its own:
    // the same date as JSON, or the same reason where after refuses.
    const struct {
        const char* Date;
        const char* N;
    } kCases[] = {
        {"2026-12-25", "10"}, {"2026-12-28", "1"},  {"2027-01-12", "-1"}, {"2027/1/1", "0"},
        {"R8.12.25", "-15"},  {"2999/12/30", "5"},  {"2026/1/1", "x"},    {"2026/2/30", "1"},
        {"1601/1/2", "-9223372036854775808"}, {"2026/1/1", "250"},
    };
    QByteArray input = "date,n\n";
    for (const auto& c : kCases)
        input += QByteArray(c.Date) + ',' + c.N + '\n';
    const TResult batch = Run({QStringLiteral("batch"), QStringLiteral("--after"), QStringLiteral("--json")}, input);
    EXPECT_EQ(batch.ExitCode, 1);
    const QStringList lines = batch.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), std::ssize(kCases));
    // Standard error has one line for each refused row, in the order of the input. The loop takes
    // them from the front as it meets the refusals, so a missing or an extra reason shows up as a
    // mismatch or as a rest left over at the end.
    QStringList reasons = batch.Err.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto& c = kCases[i];
        SCOPED_TRACE(c.Date + std::string(" ") + c.N);
        const TResult after = Run({QStringLiteral("after"), QString::fromUtf8(c.Date), QString::fromUtf8(c.N),
                                   QStringLiteral("--json")});
        const QJsonObject line = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        if (after.ExitCode == 0) {
            // The parsed objects are compared whole, so a member that only one of the two commands
            // writes would fail here, while the order of the members does not matter.
            EXPECT_EQ(line, QJsonDocument::fromJson(after.Out.toUtf8()).object());
        } else {
            EXPECT_EQ(after.ExitCode, 2);
            ASSERT_FALSE(reasons.isEmpty());
            // "quorvane-count: -:N: reason" against "quorvane-count: reason"
            EXPECT_EQ(reasons.takeFirst(), QStringLiteral("quorvane-count: -:%1: ").arg(i + 2) + after.Err.mid(16).trimmed());
            EXPECT_EQ(line[QStringLiteral("error")].toString(), after.Err.mid(16).trimmed());
            // A default QJsonValue is null, and a missing member would read as undefined, which is
            // not equal to it. So "date" has to be there and be null.
            EXPECT_EQ(line[QStringLiteral("date")], QJsonValue());
        }
    }
    EXPECT_TRUE(reasons.isEmpty());

    // The CSV of batch, from a file too; a count of days has no start day to count.
    const QString periods = m_home.filePath(QStringLiteral("steps.csv"));
    // Separated by a tab and ended by CR LF: the CR must not become part of the number, or 10
    // would be refused.
    WriteFile(periods, "2026-12-25\t10\r\n");
    const TResult csv = Run({QStringLiteral("batch"), QStringLiteral("--after"), QStringLiteral("--input"), periods});
    EXPECT_EQ(csv.ExitCode, 0);
    EXPECT_EQ(csv.Out, QStringLiteral("from,n,date\n2026-12-25,10,2027-01-15\n"));
    EXPECT_EQ(csv.Err, QString());
    const TResult refused =
        Run({QStringLiteral("batch"), QStringLiteral("--after"), QStringLiteral("--count-start-day")}, "2026/1/1,1\n");
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.Out, QString());
    EXPECT_EQ(refused.Err, QStringLiteral("quorvane-count: batch --after では --count-start-day を使えません。"
                                          "--help で使い方を表示します。\n"));
    const TResult elsewhere = Run({QStringLiteral("after"), QStringLiteral("2026/1/1"), QStringLiteral("1"),
                                   QStringLiteral("--after")});
    EXPECT_EQ(elsewhere.ExitCode, 2);
    EXPECT_EQ(elsewhere.Err, QStringLiteral("quorvane-count: after では --after を使えません。--help で使い方を表示します。\n"));
}

TEST_F(CountToolTest, ANameBeginningWithU_FEFFRightAfterDayTxtsMarkCanBeAskedFor)
{
    // The first line's name begins with U+FEFF after the file's own mark: the
    // reader takes off the mark only, and the name is asked for with its
    // U+FEFF, by argument and in batch; without it, the other line answers.
    const QString text = QStringLiteral("\uFEFFmark,2026/1/5\r\nmark,2026/1/8\r\n");
    // Writes the text as UTF-16 with its mark, two bytes for each code unit. U+FEFF is split into
    // FE and FF, so in little-endian order the file begins FF FE FF FE: first the mark, then the
    // first character of the name, with the same bytes.
    const auto utf16 = [&text](bool littleEndian) {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char high = static_cast<char>(c.unicode() >> 8), low = static_cast<char>(c.unicode() & 0xFF);
            bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
        }
        return bytes;
    };
    const struct {
        const char* Name;
        QByteArray Bytes;
    } kCases[] = {
        {"UTF-8", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16LE", utf16(true)},
        {"UTF-16BE", utf16(false)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString day = m_home.filePath(QStringLiteral("Day.TXT"));
        WriteFile(day, c.Bytes);
        const TResult check = Run({QStringLiteral("--day"), day, QStringLiteral("check")});
        // No problems may be reported in any of the three encodings, which shows that both lines
        // were read as proper definitions.
        EXPECT_EQ(check.Out, QStringLiteral("問題はありません。\n"));
        const TResult marked = Run({QStringLiteral("--day"), day, QStringLiteral("is-rest"), QStringLiteral("\uFEFFmark")});
        EXPECT_EQ(marked.Out, QStringLiteral("2026/1/5 平日\n"));
        EXPECT_EQ(marked.Err, QString());
        const TResult plain = Run({QStringLiteral("--day"), day, QStringLiteral("is-rest"), QStringLiteral("mark")});
        EXPECT_EQ(plain.Out, QStringLiteral("2026/1/8 平日\n"));
        // The input starts with U+FEFF twice: the first is the mark of the input and is taken off,
        // the second belongs to the name. On the third line the character stands before the
        // number, so that field is no integer and is given back unchanged.
        const TResult batch = Run({QStringLiteral("--day"), day, QStringLiteral("batch"), QStringLiteral("--after")},
                                  "\xEF\xBB\xBF\xEF\xBB\xBFmark,1\nmark,1\n2026/1/1,\xEF\xBB\xBFmark\n");
        EXPECT_EQ(batch.Out, QStringLiteral("from,n,date\n2026-01-05,1,2026-01-06\n2026-01-08,1,2026-01-09\n"
                                            "2026/1/1,\uFEFFmark,\n"));
        EXPECT_EQ(batch.Err, QStringLiteral("quorvane-count: -:3: 日数は整数で指定して下さい: \uFEFFmark\n"));
        QFile::remove(day);
    }
}

// A national holiday on Sunday 31 December 2028 gives its substitute day in
// 2029: is-rest, list and count say the same of it, whether the command
// computes 2029 alone or 2028 first. is-rest used to compute 2029 alone and
// miss the substitute day that count found after computing 2028.
TEST_F(CountToolTest, ADayIsTheSameRestDayWhicheverYearIsComputedFirst)
{
    const struct {
        const char* Name;
        QByteArray Holiday;
        const char* Substitute; // the substitute day in 2029
        // Used in four ways below: for the name of the folder, for the place in the listing, for
        // the number of rest days and for the day after the substitute.
        int Line;               // its line in `list 2029`, after the three heading lines
    } kCases[] = {
        {"1 January is no national holiday", "2028/12/31 # 試験\r\n", "2029/1/1", 0},
        {"1 January is one: 2 January", "2028/12/31 # 試験\r\n2029/1/1 # 元日\r\n", "2029/1/2", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a folder of its own, so the Holiday.TXT of one cannot be mixed up with
        // that of the other.
        const QString data = m_home.filePath(QStringLiteral("rules-%1").arg(c.Line));
        // These three files are copied from the standard ones to complete the folder; Holiday.TXT
        // and Specialday.TXT are then written for the test.
        for (const char* name : {"Day.TXT", "Syunbun.TXT", "Syuubun.TXT"}) {
            QFile in(QStringLiteral(RESOURCES_DIR "/") + QString::fromLatin1(name));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            WriteFile(QDir(data).filePath(QString::fromLatin1(name)), in.readAll());
        }
        WriteFile(QDir(data).filePath(QStringLiteral("Holiday.TXT")), c.Holiday);
        // A section heading without entries, so that neither weekends nor the year-end days are
        // rest days. Otherwise 2 and 3 January would be rest days anyway and would hide where the
        // substitute day falls.
        WriteFile(QDir(data).filePath(QStringLiteral("Specialday.TXT")), "[Holiday of Week]\r\n");
        const QStringList onData{QStringLiteral("--data"), data};
        const QString day = QString::fromLatin1(c.Substitute);

        EXPECT_EQ(Run(QStringList{QStringLiteral("is-rest"), day} + onData).ExitCode, 0);
        // count: the day alone (2029 computed alone), and from 2028 on.
        EXPECT_TRUE(Run(QStringList{QStringLiteral("count"), day, day, QStringLiteral("--count-start-day")} + onData)
                        .Out.contains(QStringLiteral("休日： 1日")));
        const TResult fromDecember =
            Run(QStringList{QStringLiteral("count"), QStringLiteral("2028/12/31"), day,
                            QStringLiteral("--count-start-day")} + onData);
        // Both ends are counted. In the first case 12/31 and 1/1 make 0 + 2 = 2 rest days; in the
        // second 12/31, 1/1 and 1/2 make 1 + 2 = 3.
        EXPECT_TRUE(fromDecember.Out.contains(QStringLiteral("休日： %1日").arg(c.Line + 2)))
            << fromDecember.Out.toStdString();
        const QStringList listing = Run(QStringList{QStringLiteral("list"), QStringLiteral("2029")} + onData).Out.split(u'\n');
        ASSERT_GT(listing.size(), 3 + c.Line);
        // mid(5) takes "2029/" off the date, as the listing writes only month and day. The circle
        // after the tab marks a rest day.
        EXPECT_TRUE(listing[3 + c.Line].startsWith(day.mid(5) + QStringLiteral("\t○"))) << listing[3 + c.Line].toStdString();
        // The day after it is a working day in every command.
        const QString next = QStringLiteral("2029/1/%1").arg(c.Line + 2);
        EXPECT_EQ(Run(QStringList{QStringLiteral("is-rest"), next} + onData).ExitCode, 1);
        EXPECT_FALSE(listing[4 + c.Line].contains(u'○')) << listing[4 + c.Line].toStdString();
    }
}

// batch on an input that has no line ends (/dev/zero) stops with a message
// and exit status 2 instead of reading for ever.
TEST_F(CountToolTest, BatchStopsOnAnInputWithoutLineEnds)
{
    const TResult r = Run({QStringLiteral("batch"), QStringLiteral("--input"), QStringLiteral("/dev/zero")});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("/dev/zero:1: 改行がないまま 1 MB を超えました"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("/dev/zero:1: 行が長すぎます"))) << r.Err.toStdString();
}
