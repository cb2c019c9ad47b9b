// Starting programs with an argv and learning when they end.

#include "FakeEditor.h"
#include "ProcessLauncher.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// The launcher is held by pointer so that a test can destroy it while the fake editor and the
// folder live on.
class ProcessLauncherTest : public testing::Test {
protected:
    TFakeEditor m_editor;
    QTemporaryDir m_dir;
    std::unique_ptr<TDetachedProcessLauncher> m_launcher = std::make_unique<TDetachedProcessLauncher>();

    // The shell gets the script and the file as separate arguments, so it never parses the file
    // name as shell text.
    QStringList Editor(const QString& file) const
    {
        return {QStringLiteral("/bin/sh"), QStringLiteral(FAKE_EDITOR_SCRIPT), file};
    }
};

TEST_F(ProcessLauncherTest, ArgumentsArriveWholeAndTheEndIsReportedOnce)
{
    // Blanks, quotes, "$" and a leading dash: no shell may split or expand them.
    const QString file = m_dir.filePath(QStringLiteral("My Files/\"$HOME\" 'x' `id` -n.TXT"));
    QSignalSpy finished(m_launcher.get(), &TProcessLauncher::Finished);
    QString error;
    const qint64 id = m_launcher->Start(Editor(file), &error);
    ASSERT_GT(id, 0) << error.toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    EXPECT_EQ(finished.at(0).at(0).toLongLong(), id);
    const QStringList log = m_editor.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("argc 1"))) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("arg ") + file)) << log.join(u'|').toStdString();
    // Leaves time for a second report, which the wait above would not notice.
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(ProcessLauncherTest, StartFailuresReturnZeroWithTheReason)
{
    const struct {
        const char* Name;
        QStringList Argv;
    } kCases[] = {
        {"no program", {}},
        {"missing program", {QStringLiteral("/nonexistent/quorvane-editor"), QStringLiteral("a.txt")}},
        {"not executable", {m_dir.path(), QStringLiteral("a.txt")}},
    };
    QSignalSpy finished(m_launcher.get(), &TProcessLauncher::Finished);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QString error;
        EXPECT_EQ(m_launcher->Start(c.Argv, &error), 0);
        EXPECT_FALSE(error.isEmpty());
    }
    // Finished must not follow a failed start, not even later from the event loop.
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(ProcessLauncherTest, ProgramsKeepRunningWhenTheLauncherGoes)
{
    const QString file = m_dir.filePath(QStringLiteral("Holiday.TXT"));
    m_editor.SetAction("wait");
    QString error;
    const qint64 pid = m_launcher->Start(Editor(file), &error);
    ASSERT_GT(pid, 0) << error.toStdString();
    // The script logs its own process id, which must equal the one Start returned. Waiting for it
    // makes sure that the editor is running before the launcher goes.
    QTRY_VERIFY_WITH_TIMEOUT(m_editor.Log().contains(QStringLiteral("pid %1").arg(pid)), 10000);
    m_launcher.reset(); // as when the program closes
    QTest::qWait(200);
    // Signal 0 delivers nothing; the call only tells whether the process still exists.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the editor was ended with the launcher";
    // The waiting editor ends once this file appears, so the test leaves no process behind.
    QFile release(file + QStringLiteral(".release"));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    QTRY_COMPARE_WITH_TIMEOUT(m_editor.Ended(), 1, 10000);
}

} // namespace
