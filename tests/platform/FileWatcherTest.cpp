// Watching the rule files: one signal per burst of changes, whatever way the
// file was saved.

#include "FileWatcher.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every test gets a fresh folder, watcher and signal spy. The member order matters: the spy
// connects to m_watcher, so the watcher has to be built first. Destruction runs in reverse, so the
// watcher is gone before the folder and its files are removed.
class FileWatcherTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    TFileWatcher m_watcher;
    QSignalSpy m_changed{&m_watcher, &TFileWatcher::Changed};

    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // With the default mode the old content is replaced; with Append it stays. The file is closed
    // on return, so the bytes are visible to the watcher by then. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    static void Write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::Truncate)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | mode)) << path.toStdString();
        f.write(bytes);
    }

    // No signal within the quiet period and a little more.
    void ExpectQuiet(int count)
    {
        // The count is the total since the test began, as the spy is never cleared.
        QTest::qWait(TFileWatcher::DefaultQuietMs + 200);
        EXPECT_EQ(m_changed.count(), count);
    }
};

// The rows build on each other and must keep their order: all of them act on one file, and
// "created again" needs the file that "deleted" removed.
TEST_F(FileWatcherTest, EachWayOfSavingGivesOneSignal)
{
    const struct {
        const char* Name;
        std::function<void(const QString& path)> Save;
    } kSaves[] = {
        {"appended in place", [](const QString& p) { Write(p, "1/2\r\n", QIODevice::Append); }},
        {"rewritten, same size", [](const QString& p) { Write(p, "1/3\r\n"); }},
        {"new file renamed over it",
         [](const QString& p) {
             Write(p + QStringLiteral(".new"), "2/11\r\n");
             // The POSIX call replaces the existing target in one step; QFile::rename would
             // refuse, because the target exists.
             ASSERT_EQ(::rename(QFile::encodeName(p + QStringLiteral(".new")).constData(),
                                QFile::encodeName(p).constData()),
                       0);
         }},
        {"deleted", [](const QString& p) { QFile::remove(p); }},
        {"created again", [](const QString& p) { Write(p, "1/1\r\n"); }},
    };
    const QString file = Path("Holiday.TXT");
    Write(file, "1/1\r\n");
    // Specialday.TXT is never created, so a watched file that is missing must not add signals of
    // its own.
    m_watcher.SetFiles({file, Path("Specialday.TXT")});
    int expected = 0;
    for (const auto& s : kSaves) {
        SCOPED_TRACE(s.Name);
        QTest::qWait(20); // a later last-write time
        s.Save(file);
        ++expected;
        // This returns as soon as the count is reached, so only the quiet check after it can catch
        // a second signal for the same save.
        QTRY_COMPARE_WITH_TIMEOUT(m_changed.count(), expected, 5000);
        ExpectQuiet(expected);
    }
}

TEST_F(FileWatcherTest, ABurstOfWritesGivesOneSignalAfterTheQuietPeriod)
{
    const QString file = Path("Specialday.TXT");
    Write(file, "[Holiday of Week]\r\n");
    m_watcher.SetFiles({file});
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i) {
        Write(file, "Sun\r\n", QIODevice::Append);
        QTest::qWait(100); // shorter than the quiet period
    }
    // The loop ends with a wait of 100 ms, which is taken off again: 510 ms on the clock puts the
    // last write at about 410 ms. A wait that overruns makes this value slightly late, hence the
    // 20 ms of tolerance below.
    const qint64 lastWrite = clock.elapsed() - 100;
    QTRY_COMPARE_WITH_TIMEOUT(m_changed.count(), 1, 5000);
    EXPECT_GE(clock.elapsed() - lastWrite, TFileWatcher::DefaultQuietMs - 20);
    ExpectQuiet(1);
}

// Both neighbours contain the watched name, so matching on a part of the name would give a signal
// here.
TEST_F(FileWatcherTest, OtherFilesInTheFolderAreNoChange)
{
    const QString file = Path("Syunbun.TXT");
    Write(file, "2026/3/20\r\n");
    m_watcher.SetFiles({file});
    Write(Path("Syunbun.TXT~"), "backup\r\n");
    Write(Path(".Syunbun.TXT.swp"), "swap\r\n");
    ExpectQuiet(0);
}

TEST_F(FileWatcherTest, AcknowledgedStampsDropThePendingSignal)
{
    const QString file = Path("Syuubun.TXT");
    Write(file, "2026/9/23\r\n");
    m_watcher.SetFiles({file});
    Write(file, "2027/9/23\r\n", QIODevice::Append);
    // Pending means that the change was noticed but its signal is still held back by the quiet
    // period.
    QTRY_VERIFY_WITH_TIMEOUT(m_watcher.IsPending(), 5000);
    // The caller read the file as it is now.
    m_watcher.Acknowledge(m_watcher.CurrentStamps());
    EXPECT_FALSE(m_watcher.IsPending());
    ExpectQuiet(0);
    // Acknowledging an older state keeps the change coming.
    const QList<TFileStamp> older = m_watcher.CurrentStamps();
    QTest::qWait(20);
    Write(file, "2028/9/22\r\n", QIODevice::Append);
    QTRY_VERIFY_WITH_TIMEOUT(m_watcher.IsPending(), 5000);
    m_watcher.Acknowledge(older);
    // One signal in total: the first change was dropped, and only the second, which the older
    // stamps do not cover, is reported.
    QTRY_COMPARE_WITH_TIMEOUT(m_changed.count(), 1, 5000);
}

TEST_F(FileWatcherTest, ALinkIsFollowedToItsTarget)
{
    // The rule file is a link into another folder, where the editor saves by
    // renaming a new file over the target.
    QDir(m_dir.path()).mkdir(QStringLiteral("real"));
    const QString target = Path("real/Holiday.TXT");
    const QString link = Path("Holiday.TXT");
    Write(target, "1/1\r\n");
    ASSERT_TRUE(QFile::link(target, link));
    // Only the link's path is handed over, while the rename happens in "real", where the link
    // itself does not change.
    m_watcher.SetFiles({link});
    QTest::qWait(20);
    Write(target + QStringLiteral(".new"), "1/1\r\n2/11\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(target + QStringLiteral(".new")).constData(),
                       QFile::encodeName(target).constData()),
              0);
    QTRY_COMPARE_WITH_TIMEOUT(m_changed.count(), 1, 5000);
}

TEST_F(FileWatcherTest, StampsHaveSubSecondPrecisionAndFollowLinks)
{
    const QString file = Path("Holiday.TXT");
    Write(file, "1/1\r\n");
    const TFileStamp first = ReadFileStamp(file);
    QTest::qWait(20);
    // Both contents are 5 bytes long, so only the modification time can tell the two stamps apart.
    Write(file, "1/2\r\n"); // same size, within the same second most of the time
    const TFileStamp second = ReadFileStamp(file);
    EXPECT_TRUE(first.Exists);
    EXPECT_EQ(first.Size, 5);
    EXPECT_NE(first.ModifiedNs, second.ModifiedNs);
    ASSERT_TRUE(QFile::link(file, Path("link.TXT")));
    EXPECT_EQ(ReadFileStamp(Path("link.TXT")), second);
    ASSERT_TRUE(QFile::link(Path("nowhere.TXT"), Path("dangling.TXT")));
    EXPECT_FALSE(ReadFileStamp(Path("dangling.TXT")).Exists);
    EXPECT_FALSE(ReadFileStamp(Path("missing.TXT")).Exists);
    // A folder counts as not existing, although the path is there.
    EXPECT_FALSE(ReadFileStamp(m_dir.path()).Exists);
}

} // namespace
