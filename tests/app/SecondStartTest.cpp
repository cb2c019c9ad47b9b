// Starts the real program twice under the offscreen platform, with a private
// home and runtime folder: the second start ends at once with exit code 0.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QProcessEnvironment Environment(const QTemporaryDir& home, bool runtimeFolder = true)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_CACHE_HOME"));
    if (runtimeFolder)
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    else
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QStringList Files(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

} // namespace

TEST(SecondStart, EndsWithCodeZeroAndTouchesNothing)
{
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess first;
    first.setProcessEnvironment(Environment(home));
    first.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Wait until the first copy has provisioned its data folder and claimed the lock.
    const QString data = home.filePath(QStringLiteral(".local/share/KELMBRAT/Quorvane/Syuubun.TXT"));
    for (int i = 0; i < 200 && !QFile::exists(data); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(data));
    QThread::msleep(300);
    const QStringList before = Files(home.path());

    QProcess second;
    second.setProcessEnvironment(Environment(home));
    second.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(Files(home.path()), before);

    first.kill();
    first.waitForFinished(5000);
}

TEST(SecondStart, WithoutARuntimeFolderTheCopiesStillMeetInAPrivateFolder)
{
    // Two starts from two different working folders: the second still finds
    // the first, and neither leaves anything in its working folder. The home
    // is 66 characters long: with the socket under ~/.cache/quorvane/ we
    // once named it so long that such a home left no room in a socket's
    // 107 bytes, and the second start said the program was in use instead.
    const QString base = QDir::tempPath() + QStringLiteral("/quorvane-home-");
    QTemporaryDir home(base + QString(66 - base.size() - 6, u'h') + QStringLiteral("XXXXXX"));
    ASSERT_EQ(home.path().size(), 66);
    QTemporaryDir firstFolder;
    QTemporaryDir secondFolder;
    QProcess first;
    first.setProcessEnvironment(Environment(home, false));
    first.setWorkingDirectory(firstFolder.path());
    first.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The socket is named after the data folder: <12 hex digits>.socket.
    const QDir sockets(home.filePath(QStringLiteral(".cache/quorvane")));
    const auto listening = [&sockets] {
        return !sockets.entryList({QStringLiteral("*.socket")}, QDir::System).isEmpty();
    };
    const QString data = home.filePath(QStringLiteral(".local/share/KELMBRAT/Quorvane/Syuubun.TXT"));
    for (int i = 0; i < 200 && !(listening() && QFile::exists(data)); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(listening());
    QThread::msleep(300);

    QProcess second;
    second.setProcessEnvironment(Environment(home, false));
    second.setWorkingDirectory(secondFolder.path());
    second.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ((QFileInfo(home.filePath(QStringLiteral(".cache/quorvane"))).permissions() & QFileDevice::Permissions(0x0077)).toInt(), 0);
    EXPECT_TRUE(Files(firstFolder.path()).isEmpty());
    EXPECT_TRUE(Files(secondFolder.path()).isEmpty());

    first.kill();
    first.waitForFinished(5000);
}

namespace {

// Starts the program and waits until it has provisioned its data folder.
void StartAndWait(QProcess& process, const QProcessEnvironment& env, const QTemporaryDir& home)
{
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    const QString data = home.filePath(QStringLiteral(".local/share/KELMBRAT/Quorvane/Syuubun.TXT"));
    for (int i = 0; i < 200 && !QFile::exists(data) && process.state() == QProcess::Running; ++i)
        QThread::msleep(50);
    QThread::msleep(300);
}

} // namespace

TEST(SecondStart, CopiesStartedWithAndWithoutARuntimeFolderStillMeet)
{
    // We used to keep the guard in the runtime folder when there was one, and
    // in the cache folder otherwise: both copies ran, and the last to end
    // wrote its settings over the other's.
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const bool firstHasRuntime : {true, false}) {
        SCOPED_TRACE(firstHasRuntime ? "first with a runtime folder" : "first without one");
        QProcess first;
        StartAndWait(first, Environment(home, firstHasRuntime), home);
        ASSERT_EQ(first.state(), QProcess::Running);
        QProcess second;
        second.setProcessEnvironment(Environment(home, !firstHasRuntime));
        second.start(QStringLiteral(QUORVANE_PROGRAM), {});
        EXPECT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        second.kill();
        second.waitForFinished(5000);
        first.kill();
        first.waitForFinished(5000);
    }
}

TEST(SecondStart, ALeftoverLockNeverKeepsTheWindowOut)
{
    // Left by a power loss, or by a copy on another host of a shared home:
    // every start used to end with code 0 and no window.
    const struct {
        const char* Name;
        QByteArray Text; // null: a folder stands at the lock's path
    } kCases[] = {
        {"empty", QByteArray("")},
        {"garbage", QByteArray("\x01\x02 not a lock\n")},
        {"another host's", QByteArray("4242\nquorvane\nanother-host.example\n")},
        {"a folder", QByteArray()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir home;
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime + QStringLiteral("/quorvane"));
        for (const QString& folder : {runtime, runtime + QStringLiteral("/quorvane")})
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Where a lock is now (beside the settings) and where it used to be.
        for (const QString& folder : {home.filePath(QStringLiteral(".local/share/KELMBRAT/Quorvane")),
                                      runtime + QStringLiteral("/quorvane")}) {
            const QString lock = folder + QStringLiteral("/KELMBRAT-Quorvane.lock");
            QDir().mkpath(folder);
            if (c.Text.isNull()) {
                QDir().mkpath(lock);
            } else {
                QFile f(lock);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.Text);
            }
        }
        QProcess first;
        StartAndWait(first, Environment(home), home);
        EXPECT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
        // The lock taken over guards again.
        QProcess second;
        second.setProcessEnvironment(Environment(home));
        second.start(QStringLiteral(QUORVANE_PROGRAM), {});
        EXPECT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        second.kill();
        second.waitForFinished(5000);
        first.kill();
        first.waitForFinished(5000);
    }
}
