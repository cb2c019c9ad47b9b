// quorvane-count import-ics as a process, on a data folder of its own: what
// it lists, what --write adds (and how), standard input, a round trip of the
// tool's own ics output, and files it refuses.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary home, and SetUp fills a data folder in it with copies of five
// rule files. Run starts the real program on that folder and returns its exit code and both output
// streams, which the tests compare together with the raw bytes of Specialday.TXT. Several runs
// inside one test share the folder, so a later run sees what an earlier one wrote. The expected
// messages are spelled out here, so a change of wording in the program has to be made here too.
struct TRun {
    // Run fills the members by position, so their order must match its return statement.
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Reads without text translation, so CRLF line ends survive and comparisons are byte for byte. A
// file that can't be opened marks the test failed but still gives an empty array, and the test
// goes on.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

class ImportIcsCommandTest : public testing::Test {
protected:
    // Removed with everything in it when the fixture object of the test is destroyed.
    QTemporaryDir m_home;
    QString m_data;

    void SetUp() override
    {
        m_data = m_home.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(m_data));
        for (const char* name : {"Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT", "Day.TXT"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(RESOURCES_DIR "/") + QLatin1String(name),
                                    m_data + u'/' + QLatin1String(name)));
        // QFile::copy carries the source's permissions over. From a read-only source tree the copy
        // would be read-only too, and a run with --write could not change it.
        QFile::setPermissions(Specialday(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString Specialday() const { return m_data + QStringLiteral("/Specialday.TXT"); }
    static QString Fixture(const char* name) { return QStringLiteral(TEST_DATA_DIR "/icalendar/") + QLatin1String(name); }

    // Passes the arguments as a list, with no shell and so no quoting. With withData false the
    // --data option is left out and the program finds its rules by itself.
    TRun Run(QStringList arguments, const QByteArray& input = {}, bool withData = true)
    {
        if (withData)
            arguments << QStringLiteral("--data") << m_data;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Moves the user's home into the test folder, so personal settings or data there can't
        // change the results. The XDG variables would take precedence over HOME, so they are
        // removed.
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVANE_COUNT), arguments);
        p.write(input);
        // Gives the program the end of its input once the buffered bytes are sent. Without it a
        // run reading "-" would wait for more until the time limit below.
        p.closeWriteChannel();
        // Also false when the program could not be started. The test is then failed, but a TRun is
        // still returned.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
};

} // namespace

TEST_F(ImportIcsCommandTest, ListsWhatItWouldAddAndWritesNothing)
{
    const QByteArray before = ReadAll(Specialday());
    const TRun r = Run({"import-ics", Fixture("google.ics")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // The whole output is compared, so the order counts: 9/22 comes before 9/10, not sorted by
    // date. 2027/10/1 is a Friday and needs a line, while 2028/10/1 is a Sunday and is skipped.
    // The total of 5 counts only the lines to add, not the skipped day.
    EXPECT_EQ(r.Out, QStringLiteral("2028/10/1「創立記念日」は規則ですでに休日なので読み飛ばします。\n"
                                    "追加する行: [Special Holiday] 2027/8/13-2027/8/16 # 夏季休暇\n"
                                    "追加する行: [Special Holiday] 2027/9/1 # 水曜休み\n"
                                    "追加する行: [Special Holiday] 2027/9/22 # 水曜休み\n"
                                    "追加する行: [Special Holiday] 2027/9/10 # 水曜休み（金曜に）\n"
                                    "追加する行: [Special Holiday] 2027/10/1 # 創立記念日\n"
                                    "5 行を \"%1\" に追加します（--write で書き込みます）。\n")
                         .arg(QDir::toNativeSeparators(Specialday())));
    // A cancelled event is only a notice on standard error; the exit code stays 0.
    EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: %1: 49 行目の予定「中止」は取り消された予定なので読み飛ばしました。\n")
                         .arg(Fixture("google.ics")));
    EXPECT_EQ(ReadAll(Specialday()), before);
    EXPECT_FALSE(QFileInfo::exists(m_data + QStringLiteral("/Specialday_1.TXT")));
}

TEST_F(ImportIcsCommandTest, WriteAddsTheLinesAfterANumberedBackupKeepingTheFile)
{
    const QByteArray before = ReadAll(Specialday());
    const TRun r = Run({"import-ics", Fixture("outlook.ics"), "--working-days", "--write"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // 12/29-1/3 rest by the standard rules already: only 12/28 is added.
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("2027/12/29-2028/1/3「年末年始休暇」は規則ですでに休日なので読み飛ばします。\n"
                                                "追加した行: [Special Holiday] 2027/12/28 # 年末年始休暇\n")))
        << r.Out.toStdString();
    // The three are 12/28 and 4/30 as special holidays and 5/4 as a working day.
    EXPECT_TRUE(r.Out.contains(QStringLiteral("3 行を \"%1\" に追加しました。").arg(QDir::toNativeSeparators(Specialday()))));
    EXPECT_EQ(ReadAll(m_data + QStringLiteral("/Specialday_1.TXT")), before);
    const QByteArray after = ReadAll(Specialday());
    // The standard file's every byte stays; the lines go after each section's last line.
    const QByteArray special = "12/29-1/3                 # 年末年始\r\n";
    // If the shipped file lost this line, the replace below would find nothing and the comparison
    // would fail with a less clear message.
    ASSERT_TRUE(before.contains(special));
    QByteArray expected = before;
    // The new lines keep CRLF and stand in the order 12/28, 4/30, not sorted by date. The replace
    // acts on every match, so the anchor line must occur just once.
    expected.replace(special, special + "2027/12/28 # 年末年始休暇\r\n2027/4/30 # 創立記念日\r\n");
    // Appending here takes the end of the file as the end of the working-day section.
    expected += "2027/5/4 # 出勤日（振替）\r\n";
    EXPECT_EQ(after, expected);
    // The rules now say so.
    EXPECT_EQ(Run({"is-rest", "2027/4/30"}).ExitCode, 0);
    EXPECT_EQ(Run({"is-rest", "2027/5/4"}).ExitCode, 1); // みどりの日, worked
    // Again: nothing more to add.
    const TRun again = Run({"import-ics", Fixture("outlook.ics"), "--working-days", "--write"});
    EXPECT_TRUE(again.Out.endsWith(QStringLiteral("追加する行はありません。\n"))) << again.Out.toStdString();
    EXPECT_EQ(ReadAll(Specialday()), after);
}

TEST_F(ImportIcsCommandTest, WorkingDaysNeedTheirOption)
{
    const TRun r = Run({"import-ics", Fixture("thunderbird.ics")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // Without the option the event is left out of the list and named on standard error instead,
    // still with exit code 0.
    EXPECT_FALSE(r.Out.contains(QStringLiteral("[Working Holiday]")));
    EXPECT_TRUE(r.Err.contains(QStringLiteral("「休日出勤」（2027/11/6）は出勤日の予定です。--working-days がないので読み飛ばしました。")))
        << r.Err.toStdString();
    // 12/27 and 12/28 are new; 12/29 lies in 12/29-1/3 already.
    EXPECT_TRUE(r.Out.contains(QStringLiteral("2027/12/29「棚卸し, 休業」は規則ですでに休日なので読み飛ばします。\n")));
    // The " # " directly after the date means 12/27 must be a line of its own, not the start of a
    // range.
    EXPECT_TRUE(r.Out.contains(QStringLiteral("追加する行: [Special Holiday] 2027/12/27 # 棚卸し, 休業\n")));
    // The first run had no --write, so this one meets the same rules and differs only by the
    // option.
    const TRun working = Run({"import-ics", Fixture("thunderbird.ics"), "--working-days"});
    EXPECT_TRUE(working.Out.contains(QStringLiteral("追加する行: [Working Holiday] 2027/11/6 # 休日出勤\n"))) << working.Out.toStdString();
}

TEST_F(ImportIcsCommandTest, OwnIcsOutputRoundTripsToNothing)
{
    const TRun ics = Run({"ics", "2026", "2028", "--working-days", "--include-weekly"});
    ASSERT_EQ(ics.ExitCode, 0) << ics.Err.toStdString();
    // Every day exported for 2026 to 2028 is already covered by the rules it came from. So even
    // with --write nothing is added, and no backup is made.
    const TRun r = Run({"import-ics", "-", "--working-days", "--write"}, ics.Out.toUtf8());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.endsWith(QStringLiteral("追加する行はありません。\n"))) << r.Out.right(300).toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_data + QStringLiteral("/Specialday_1.TXT")));
}

TEST_F(ImportIcsCommandTest, RefusedFilesChangeNothing)
{
    const QByteArray before = ReadAll(Specialday());
    // Each text is the full message after the program name and the path. The last case shows that
    // one unreadable repeat rule refuses the whole file, unlike a cancelled event, which is
    // skipped.
    const struct {
        const char* Fixture;
        const char16_t* Error;
    } kCases[] = {
        {"not-icalendar.ics", u"iCalendar のファイルではありません（最初の行が BEGIN:VCALENDAR ではありません）。"},
        {"binary.ics", u"iCalendar のファイルではありません（2 行目に制御文字があります）。"},
        {"broken-line.ics", u"5 行目が iCalendar の行になっていません: \"SUMMARY 夏季休暇\""},
        {"bad-rule.ics",
         u"2 行目の予定「月末の金曜」の繰り返し \"FREQ=MONTHLY;BYSETPOS=-1;BYDAY=FR\" は読めません: BYSETPOS には対応していません。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Fixture);
        const TRun r = Run({"import-ics", Fixture(c.Fixture), "--write"});
        EXPECT_EQ(r.ExitCode, 2);
        // Nothing may be listed before the error is found, so a refused file yields no partial
        // result.
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: ") + Fixture(c.Fixture) + QStringLiteral(": ") +
                             QString::fromUtf16(c.Error) + u'\n');
    }
    // The first line is valid, so the missing header can't be the reason for refusal; the 17 ×
    // 1024 × 1024 bytes after it pass the 16 MB limit. The message names standard input in place
    // of a path.
    const TRun huge = Run({"import-ics", "-"}, "BEGIN:VCALENDAR\r\n" + QByteArray(17 * 1024 * 1024, 'X'));
    EXPECT_EQ(huge.ExitCode, 2);
    EXPECT_EQ(huge.Err, QStringLiteral("quorvane-count: 標準入力: iCalendar のファイルとして大きすぎます（16 MB まで）。\n"));
    const TRun missing = Run({"import-ics", m_home.filePath(QStringLiteral("none.ics"))});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("none.ics"))) << missing.Err.toStdString();
    // One comparison at the end covers all the runs above, those with --write included.
    EXPECT_EQ(ReadAll(Specialday()), before);
}

TEST_F(ImportIcsCommandTest, TheShippedFileIsNotWritten)
{
    // No data folder: the rules are the files beside the program.
    // The reason names the tool's own way to choose another file, and a run
    // without --write says so at once instead of promising the lines.
    const QString reason = QStringLiteral("はプログラムに付属の標準ファイルのため、変更できません。"
                                          "--data か --specialday で書き込むファイルを指定して下さい。");
    const TRun r = Run({"import-ics", Fixture("google.ics"), "--write"}, {}, false);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(reason)) << r.Err.toStdString();
    // The dry run still succeeds and lists the lines; only its closing hint to use --write gives
    // way to the reason on standard error.
    const TRun dry = Run({"import-ics", Fixture("google.ics")}, {}, false);
    EXPECT_EQ(dry.ExitCode, 0);
    EXPECT_TRUE(dry.Out.contains(QStringLiteral("追加する行: "))) << dry.Out.toStdString();
    EXPECT_FALSE(dry.Out.contains(QStringLiteral("--write で書き込みます"))) << dry.Out.toStdString();
    EXPECT_TRUE(dry.Err.contains(reason)) << dry.Err.toStdString();
}
