// The session both programs share, on its own: the paths a reader uses, the
// named dates read on demand, the one reload and the rule files' watch.

#include "FixedClock.h"
#include "NamedDates.h"
#include "RecordingDiagnostics.h"
#include "RestDayQueries.h"
#include "RuleFilesWatch.h"
#include "Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The quiet period of the watch in these tests, and a wait that is past it.
constexpr int kQuietMs = 100;
// That no reload came can only be told once the quiet period has surely run out: 100 + 300 = 400
// ms, with the 300 as slack for a slow machine.
constexpr int kPastQuietMs = kQuietMs + 300;

// Gives each test an empty temporary root and a session with no paths set and no rules loaded. A
// test writes its files, calls SetPaths and then asks for what it needs: named dates are read on
// demand, rules through RequestReload. RequestReload ends in the signal RulesReloaded, which the
// tests count to see how often the rules were read.
class SessionTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordingDiagnostics m_diagnostics;
    // Declared last because its initializer uses the clock and the diagnostics, which must exist
    // before it and outlive it.
    std::unique_ptr<TSession> m_session = std::make_unique<TSession>(m_clock, m_diagnostics);

    // Ends in a slash so that a file name can be appended directly. The folder itself is not
    // created here; Write does that.
    QString Folder(const char* name) const { return m_root.filePath(QString::fromUtf8(name)) + u'/'; }

    // Creates the parent folders and replaces the whole file, which is closed on return, so a
    // reader sees the full content. A failed assertion leaves only this function, and the calling
    // test goes on.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }

    // The four rule files in folder, with holiday as Holiday.TXT.
    static void WriteRules(const QString& folder, const QByteArray& holiday)
    {
        const TDefinitionPaths paths = DefinitionPathsIn(folder);
        Write(paths[DefinitionFile::Holiday], holiday);
        Write(paths[DefinitionFile::Specialday], "[Holiday of Week]\r\nSun\r\n");
        Write(paths[DefinitionFile::Syunbun], "2027 21\r\n");
        Write(paths[DefinitionFile::Syuubun], "2027 23\r\n");
    }

    // Asks the model as last loaded, so a changed file shows here only after a reload.
    bool IsRest(int y, int m, int d) { return IsRestDay(m_session->Model(), SerialFromYmd(y, m, d)); }
};

TEST_F(SessionTest, ReadOnlyPathsFollowTheSettingsThenTheDataFolderThenTheShippedFiles)
{
    const QString data = Folder("data");
    const QString shipped = Folder("shipped");
    const QString mine = m_root.filePath(QStringLiteral("elsewhere/祝日.TXT"));
    // Every definition file exists in the shipped folder, so Holiday and Specialday below have to
    // win over a shipped copy and are not merely the only ones found.
    for (const DefinitionFileInfo& file : DefinitionFiles())
        Write(shipped + QString::fromUtf16(file.FileName), "# shipped\r\n");
    Write(data + QStringLiteral("Specialday.TXT"), "# mine\r\n");
    Write(mine, "1/1\r\n");
    Write(data + QStringLiteral("Quorvane.INI"), QStringLiteral("[File]\r\nHoliday=%1\r\n").arg(mine).toUtf8());
    // Taken after the last file is written, so a file name that is new later can only come from
    // ReadOnlyPaths.
    const QStringList before = QDir(data).entryList(QDir::Files);

    QString problem;
    const TDefinitionPaths paths =
        TSession::ReadOnlyPaths({data, data + QStringLiteral("Quorvane.INI"), shipped}, problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(paths[DefinitionFile::Holiday], mine);                                  // the settings
    EXPECT_EQ(paths[DefinitionFile::Specialday], data + QStringLiteral("Specialday.TXT")); // the data folder
    EXPECT_EQ(paths[DefinitionFile::Day], shipped + QStringLiteral("Day.TXT"));       // not there: shipped
    EXPECT_EQ(paths[DefinitionFile::Syuubun], shipped + QStringLiteral("Syuubun.TXT"));
    EXPECT_EQ(QDir(data).entryList(QDir::Files), before) << "a reader copies and writes nothing";

    // Without a folder of shipped files a missing file keeps its data-folder path.
    const TDefinitionPaths unshipped = TSession::ReadOnlyPaths({data, data + QStringLiteral("Quorvane.INI"), {}}, problem);
    EXPECT_EQ(unshipped[DefinitionFile::Day], data + QStringLiteral("Day.TXT"));
}

TEST_F(SessionTest, ASettingsFileThatCannotBeReadIsPassedOverWithItsReason)
{
    const QString data = Folder("data");
    const QString settings = data + QStringLiteral("Quorvane.INI");
    ASSERT_TRUE(QDir().mkpath(settings)); // a folder where the file should be
    QString problem;
    const TDefinitionPaths paths = TSession::ReadOnlyPaths({data, settings, {}}, problem);
    EXPECT_TRUE(problem.contains(settings)) << problem.toStdString();
    // The data folder has no Holiday.TXT and no shipped folder is given, so the plain data-folder
    // path is what remains.
    EXPECT_EQ(paths[DefinitionFile::Holiday], data + QStringLiteral("Holiday.TXT"));
}

TEST_F(SessionTest, NamedDatesAreReadTheFirstTimeTheyAreAskedForAndOnlyThen)
{
    const QString data = Folder("data");
    TDefinitionPaths paths = DefinitionPathsIn(data);
    // The third line has month 13 and cannot be a date. It serves as a marker: each full read of
    // the file reports it once.
    Write(paths[DefinitionFile::Day], "今日,Today\r\n誕生日,1990/4/1\r\n締め,2026/13/1\r\n");
    m_session->SetPaths(paths);
    EXPECT_EQ(m_session->NamedDates().NamedDateList.size(), 0) << "today alone until read";
    EXPECT_TRUE(m_session->IsKnownName(QStringLiteral("誕生日"))) << "looked up without reading";
    // A full read would have reported the line with month 13, so an empty list shows that none has
    // happened yet.
    EXPECT_TRUE(m_diagnostics.Reported.isEmpty());

    // The first request for a name's date, and so the one that reads the file.
    const TDateArgument birthday = m_session->ResolveDate(QStringLiteral("誕生日"));
    ASSERT_TRUE(birthday.Date.has_value()) << birthday.Reason.toStdString();
    EXPECT_EQ(*birthday.Date, SerialFromYmd(1990, 4, 1));
    // The bad line is reported once, naming Day.TXT; a second name reads nothing again.
    ASSERT_EQ(m_diagnostics.Files(), QStringList{paths[DefinitionFile::Day]});
    Write(paths[DefinitionFile::Day], "今日,Today\r\n");
    QString reason;
    ASSERT_NE(m_session->NamedDatesOnDemand(reason), nullptr);
    // The file on disk no longer has this name. That it is still found, and that the reports stay
    // at one, shows that the first read is kept.
    EXPECT_GE(m_session->NamedDates().IndexOfName(QStringLiteral("誕生日")), 1);
    EXPECT_EQ(m_diagnostics.Reported.size(), 1);
    // A written date never reads the file.
    auto fresh = std::make_unique<TSession>(m_clock, m_diagnostics);
    fresh->SetPaths(paths);
    // Needs a session of its own, because the first one has already read its named dates.
    EXPECT_TRUE(fresh->ResolveDate(QStringLiteral("2026/4/1")).Date.has_value());
    EXPECT_EQ(fresh->NamedDates().NamedDateList.size(), 0);
}

TEST_F(SessionTest, ANamedDateFileThatCannotBeReadIsTriedOnceAndSaysWhy)
{
    TDefinitionPaths paths = DefinitionPathsIn(Folder("data"));
    m_session->SetPaths(paths);
    QString reason;
    // Day.TXT was never written, so the read fails. The result is then null and the reason names
    // the file.
    EXPECT_EQ(m_session->NamedDatesOnDemand(reason), nullptr);
    EXPECT_TRUE(reason.contains(paths[DefinitionFile::Day])) << reason.toStdString();
    EXPECT_EQ(m_session->NamedDatesProblem(), reason);
    // The file is now present and valid, so a second attempt would succeed. The null that still
    // follows shows that the first failure is remembered along with its reason.
    Write(paths[DefinitionFile::Day], "今日,Today\r\n誕生日,1990/4/1\r\n");
    QString again;
    EXPECT_EQ(m_session->NamedDatesOnDemand(again), nullptr) << "not read again for every date";
    EXPECT_EQ(again, reason);
    // Resolving a name meets the same remembered failure, so it gives no date although the file
    // now has one.
    const TDateArgument name = m_session->ResolveDate(QStringLiteral("誕生日"));
    EXPECT_FALSE(name.Date.has_value());
}

TEST_F(SessionTest, AReloadAskedForDuringAReloadRunsOnceAfterIt)
{
    const QString data = Folder("data");
    WriteRules(data, "1/1\r\n");
    m_session->SetPaths(DefinitionPathsIn(data));
    int reloads = 0;
    int depth = 0;
    int deepest = 0;
    // Counts the reloads and how deeply they nest. The first signal asks twice more, both requests
    // merge into one, and that one runs after the first has ended: 2 reloads, depth 1. Nested
    // reloads would give depth 2, and unmerged requests a count of 3.
    QObject::connect(m_session.get(), &TSession::RulesReloaded, [&] {
        ++reloads;
        ++depth;
        deepest = std::max(deepest, depth);
        // The session still counts as reloading while its listeners run, which is how a request
        // made from here can be put off.
        EXPECT_TRUE(m_session->IsReloading());
        // Only the first signal asks again. Asking on every signal would keep the reloads going
        // without end.
        if (reloads == 1) {
            // As if the watch and an editor asked while the first one shows its messages.
            m_session->RequestReload();
            m_session->RequestReload();
        }
        --depth;
    });
    m_session->RequestReload();
    // Checked right after RequestReload returns, so the postponed reload must have run within that
    // call and not later from the event loop.
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(m_session->IsReloading());
    EXPECT_TRUE(IsRest(2027, 1, 1));
}

TEST_F(SessionTest, AFileThatCannotBeReadMakesTheRulesIncompleteUntilAReloadSucceeds)
{
    const QString data = Folder("data");
    WriteRules(data, "1/1\r\n");
    const TDefinitionPaths paths = DefinitionPathsIn(data);
    m_session->SetPaths(paths);
    // One of the four rule files goes missing after the paths are set, so the reload itself meets
    // the failure.
    QFile::remove(paths[DefinitionFile::Syunbun]);
    QSignalSpy reloaded(m_session.get(), &TSession::RulesReloaded);
    m_session->RequestReload();
    EXPECT_EQ(reloaded.count(), 1) << "also after a failure";
    EXPECT_TRUE(m_session->RulesProblem().contains(paths[DefinitionFile::Syunbun]))
        << m_session->RulesProblem().toStdString();
    Write(paths[DefinitionFile::Syunbun], "2027 21\r\n");
    m_session->RequestReload();
    // The problem text describes the last reload only, so a successful one empties it.
    EXPECT_TRUE(m_session->RulesProblem().isEmpty());
}

TEST_F(SessionTest, TheWatchReloadsOncePerBurstOfChangesByAnotherProgram)
{
    const QString data = Folder("data");
    WriteRules(data, "1/1\r\n");
    const TDefinitionPaths paths = DefinitionPathsIn(data);
    m_session->SetPaths(paths);
    EXPECT_EQ(m_session->RuleFilesWatch(), nullptr) << "a session watches nothing until asked";
    m_session->WatchRuleFiles(kQuietMs);
    m_session->RequestReload();
    // Created after the first reload, so that one is not counted.
    QSignalSpy reloaded(m_session.get(), &TSession::RulesReloaded);
    QTest::qWait(20); // a later last-write time
    // The writes are 20 ms apart, well inside the quiet period of 100 ms, so they count as one
    // burst. A reload for each write would give 3.
    for (int i = 0; i < 3; ++i) {
        Write(paths[DefinitionFile::Holiday], "1/1\r\n5/6\r\n");
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 5000);
    // The first reload alone does not prove there was only one. Waiting past another quiet period
    // lets a late second one show up.
    QTest::qWait(kPastQuietMs);
    EXPECT_EQ(reloaded.count(), 1);
    // 2027/5/6 is a Thursday and only Sunday is a weekly rest day here, so the answer must come
    // from the line just written.
    EXPECT_TRUE(IsRest(2027, 5, 6));
}

TEST_F(SessionTest, AChangeAReloadHasReadIsNoChangeForTheWatch)
{
    const QString data = Folder("data");
    WriteRules(data, "1/1\r\n");
    const TDefinitionPaths paths = DefinitionPathsIn(data);
    m_session->SetPaths(paths);
    m_session->WatchRuleFiles(kQuietMs);
    QSignalSpy reloaded(m_session.get(), &TSession::RulesReloaded);
    QTest::qWait(20);
    Write(paths[DefinitionFile::Specialday], "[Holiday of Week]\r\nSun\r\nSat\r\n");
    m_session->RequestReload(); // an editor ended: the change is read now
    EXPECT_EQ(reloaded.count(), 1);
    // The reload must leave the watch with the stamp of the file as it is on disk now. With equal
    // stamps the watch has no change left to act on.
    const TFileStamp read = m_session->RuleFilesWatch()->ReadStamp(paths[DefinitionFile::Specialday]);
    EXPECT_EQ(read, ReadFileStamp(paths[DefinitionFile::Specialday]));
    // Lets the event loop deliver the file system's late notice of the write and lets the quiet
    // period pass, which is when a second reload would come.
    QTest::qWait(kPastQuietMs);
    EXPECT_EQ(reloaded.count(), 1) << "the watch reloaded the same change again";
}

TEST_F(SessionTest, TheWatchFollowsThePathsOfTheLastReload)
{
    const QString first = Folder("first");
    const QString second = Folder("second");
    WriteRules(first, "1/1\r\n");
    WriteRules(second, "5/5\r\n");
    m_session->SetPaths(DefinitionPathsIn(first));
    m_session->WatchRuleFiles(kQuietMs);
    m_session->RequestReload();
    m_session->SetPaths(DefinitionPathsIn(second)); // the options dialog's OK
    // The reload is what moves the watch from the first folder to the second, so it has to follow
    // SetPaths.
    m_session->RequestReload();
    // Starts counting after both reloads, so from here on only the watch can raise the count.
    QSignalSpy reloaded(m_session.get(), &TSession::RulesReloaded);
    QTest::qWait(20);
    Write(DefinitionPathsIn(first)[DefinitionFile::Holiday], "1/2\r\n");
    QTest::qWait(kPastQuietMs);
    EXPECT_EQ(reloaded.count(), 0) << "a file no longer read is no longer watched";
    Write(DefinitionPathsIn(second)[DefinitionFile::Holiday], "5/6\r\n");
    // Also shows that the watch is still at work, so the zero above was not due to a watch that
    // had stopped.
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 5000);
    EXPECT_TRUE(IsRest(2027, 5, 6));
}

} // namespace
