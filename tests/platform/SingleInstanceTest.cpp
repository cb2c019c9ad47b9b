// The rendezvous of the running copy and a later start: which copy hears a
// request, and what a request may carry (the launcher's activation token).

#include "ClaimBeside.h"
#include "SingleInstance.h"
#include "WindowActivation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The socket a running copy listens on, as the lock file names it.
QString SocketOf(const QString& lockFolder)
{
    QFile lock(lockFolder + QStringLiteral("/KELMBRAT-Quorvane.lock"));
    if (!lock.open(QIODevice::ReadOnly))
        return {};
    return QFile::decodeName(lock.readLine().trimmed());
}

// A raw peer of the running copy: connects, writes bytes, optionally hangs up.
std::unique_ptr<QLocalSocket> Send(const QString& socketPath, const QByteArray& bytes, bool hangUp)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath);
    // The running copy in this thread accepts only while events are handled.
    EXPECT_TRUE(QTest::qWaitFor([&socket] { return socket->state() == QLocalSocket::ConnectedState; }, 2000))
        << socketPath.toStdString();
    socket->write(bytes);
    socket->flush();
    if (hangUp)
        socket->disconnectFromServer();
    return socket;
}

} // namespace

TEST(SingleInstanceRendezvous, ALaterStartReachesTheCopyOfItsOwnDataFolder)
{
    // We used to name the socket alike for every data folder: the copy of a
    // second data folder took the first one's socket over, and a later start
    // of the first data folder raised the wrong window.
    QTemporaryDir lockA, lockB, sockets;
    TSingleInstance firstA(lockA.path(), sockets.path());
    ASSERT_EQ(firstA.Claim(), TSingleInstance::TClaim::Claimed);
    TSingleInstance firstB(lockB.path(), sockets.path());
    ASSERT_EQ(firstB.Claim(), TSingleInstance::TClaim::Claimed);
    EXPECT_NE(SocketOf(lockA.path()), SocketOf(lockB.path()));
    QSignalSpy raisedA(&firstA, &TSingleInstance::RaiseRequested);
    QSignalSpy raisedB(&firstB, &TSingleInstance::RaiseRequested);

    TSingleInstance secondA(lockA.path(), sockets.path());
    EXPECT_EQ(ClaimBeside(secondA, QStringLiteral("token-of-a")), TSingleInstance::TClaim::RunningCopy);
    QTRY_COMPARE_WITH_TIMEOUT(raisedA.count(), 1, 5000);
    EXPECT_EQ(raisedA.at(0).at(0).toString(), QStringLiteral("token-of-a"));
    TSingleInstance secondB(lockB.path(), sockets.path());
    EXPECT_EQ(ClaimBeside(secondB), TSingleInstance::TClaim::RunningCopy);
    QTRY_COMPARE_WITH_TIMEOUT(raisedB.count(), 1, 5000);
    EXPECT_EQ(raisedB.at(0).at(0).toString(), QString());
    EXPECT_EQ(raisedA.count(), 1);
}

TEST(SingleInstanceRendezvous, ARequestRaisesAndCarriesOnlyAPlausibleToken)
{
    QTemporaryDir dir;
    TSingleInstance first(dir.path(), dir.path());
    ASSERT_EQ(first.Claim(), TSingleInstance::TClaim::Claimed);
    const QString socketPath = SocketOf(dir.path());
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool HangUp;
        QString Token; // what the running copy is handed
    } kCases[] = {
        {"a launcher's token", "raise 0123456789abcdef0123456789abcdef\n", false,
         QStringLiteral("0123456789abcdef0123456789abcdef")},
        {"KDE's form of token", "raise kwin-2_TIME12345\n", false, QStringLiteral("kwin-2_TIME12345")},
        {"no token", "raise\n", false, QString()},
        {"an older start: the word, then it hangs up", "raise\n", true, QString()},
        {"nothing, then it hangs up", "", true, QString()},
        {"a line without its end, then it hangs up", "raise abc", true, QString()},
        {"a blank inside the token", "raise ab cd\n", false, QString()},
        {"a control character", "raise ab\x1b[2Jcd\n", false, QString()},
        {"not ASCII", "raise \xE4\xBB\xA4\xE5\x92\x8C\n", false, QString()},
        {"too long a token", "raise " + QByteArray(1025, 'a') + "\n", false, QString()},
        {"a line longer than is read", "raise " + QByteArray(8000, 'a') + "\n", false, QString()},
        {"another word", "open /etc/passwd\n", false, QString()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
        const auto peer = Send(socketPath, c.Bytes, c.HangUp);
        QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 5000);
        EXPECT_EQ(raised.at(0).at(0).toString(), c.Token);
        // The running copy hangs up once it has heard the request.
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QLocalSocket::UnconnectedState, 5000);
    }
}

TEST(SingleInstanceRendezvous, SilentPeersAreHeardAtTheTimeOutAndCannotPileUpOrHideALaterStart)
{
    QTemporaryDir dir;
    TSingleInstance first(dir.path(), dir.path());
    ASSERT_EQ(first.Claim(), TSingleInstance::TClaim::Claimed);
    const QString socketPath = SocketOf(dir.path());
    QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
    // Peers that connect and say nothing: at most 16 are waited for at once;
    // the others are hung up on unheard, and each raises without a token.
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < 24; ++i)
        peers.push_back(Send(socketPath, QByteArray(), false));
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(std::count_if(peers.begin(), peers.end(), [](const auto& p) {
                                  return p->state() == QLocalSocket::UnconnectedState;
                              })),
                              8, 1500);
    EXPECT_EQ(raised.count(), 8);
    // After two seconds each waited-for peer counts as a plain request.
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 24, 5000);
    for (const auto& peer : peers)
        EXPECT_EQ(peer->state(), QLocalSocket::UnconnectedState);
    for (const QList<QVariant>& signal : raised)
        EXPECT_EQ(signal.at(0).toString(), QString());
    // And the running copy listens on: a later start still reaches it.
    TSingleInstance second(dir.path(), dir.path());
    EXPECT_EQ(ClaimBeside(second, QStringLiteral("t")), TSingleInstance::TClaim::RunningCopy);
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 25, 5000);
    EXPECT_EQ(raised.at(24).at(0).toString(), QStringLiteral("t"));
}

TEST(WindowActivation, TheTokenOfThisStartIsTakenOnlyWhenPlausible)
{
    const struct {
        const char* Value; // null: not set
        QString Token;
    } kCases[] = {
        {nullptr, QString()},
        {"", QString()},
        {"abc-123_TIME42", QStringLiteral("abc-123_TIME42")},
        {"two words", QString()},
        {"tab\there", QString()},
    };
    const QByteArray saved = qgetenv("XDG_ACTIVATION_TOKEN");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Value ? c.Value : "(not set)");
        if (c.Value)
            qputenv("XDG_ACTIVATION_TOKEN", c.Value);
        else
            qunsetenv("XDG_ACTIVATION_TOKEN");
        EXPECT_EQ(WindowActivation::TokenOfThisStart(), c.Token);
    }
    if (wasSet)
        qputenv("XDG_ACTIVATION_TOKEN", saved);
    else
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

TEST(SingleInstanceRendezvous, TheLockFileIsNotLeftBehind)
{
    QTemporaryDir lock, sockets;
    const QString path = lock.filePath(QStringLiteral("KELMBRAT-Quorvane.lock"));
    {
        TSingleInstance first(lock.path(), sockets.path());
        ASSERT_EQ(first.Claim(), TSingleInstance::TClaim::Claimed);
        EXPECT_TRUE(QFile::exists(path));
        // A later start leaves it to its holder.
        {
            TSingleInstance second(lock.path(), sockets.path());
            EXPECT_EQ(ClaimBeside(second), TSingleInstance::TClaim::RunningCopy);
        }
        EXPECT_TRUE(QFile::exists(path));
    }
    // It used to stay after the end of the copy that held it.
    EXPECT_FALSE(QFile::exists(path));
    TSingleInstance next(lock.path(), sockets.path());
    EXPECT_EQ(next.Claim(), TSingleInstance::TClaim::Claimed);
}

// A running copy that is stopped (SIGSTOP) takes a later start's request into
// its queue and never answers. The later start used to end at once without a
// window or a word; now it says that the running copy does not answer, with
// its process id and what to do.
TEST(SingleInstanceRendezvous, AStoppedRunningCopyIsNamedNotObeyed)
{
    QTemporaryDir lock, sockets;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSingleInstance running(lock.path(), sockets.path());
        const char claimed = running.Claim() == TSingleInstance::TClaim::Claimed ? 'y' : 'n';
        (void)!::write(ready[1], &claimed, 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    char claimed = 0;
    ASSERT_EQ(::read(ready[0], &claimed, 1), 1);
    ASSERT_EQ(claimed, 'y');
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));

    TSingleInstance later(lock.path(), sockets.path());
    EXPECT_EQ(later.Claim(), TSingleInstance::TClaim::Unreachable);
    EXPECT_TRUE(later.Problem().contains(QStringLiteral("応答しません"))) << later.Problem().toStdString();
    EXPECT_TRUE(later.Problem().contains(QString::number(child))) << later.Problem().toStdString();

    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A running copy that holds the lock but does not take a later start's
// request within the wait (busy in a long computation, hung in a loop, its
// socket gone) used to let the later start end silently with success; now the
// later start says that it does not answer, with its process id and what to do.
TEST(SingleInstanceRendezvous, ARunningCopyThatDoesNotAnswerIsNamedWithWhatToDo)
{
    const struct {
        const char* Name;
        bool RemoveSocket;
        bool Waits; // the later start waits for an answer before it gives up
    } kCases[] = {
        {"busy: its event loop does not run", false, true},
        {"its socket gone", true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir lock, sockets;
        TSingleInstance running(lock.path(), sockets.path());
        ASSERT_EQ(running.Claim(), TSingleInstance::TClaim::Claimed);
        if (c.RemoveSocket) {
            ASSERT_TRUE(QFile::remove(SocketOf(lock.path())));
        }
        // Claimed in this thread, whose events are not handled meanwhile.
        TSingleInstance later(lock.path(), sockets.path());
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(later.Claim(), TSingleInstance::TClaim::Unreachable);
        if (c.Waits) {
            EXPECT_GE(waited.elapsed(), TSingleInstance::kAnswerWaitMs - 50);
        }
        const std::string problem = later.Problem().toStdString();
        EXPECT_TRUE(later.Problem().contains(QStringLiteral("応答しません"))) << problem;
        EXPECT_TRUE(later.Problem().contains(QStringLiteral("(kill %1)").arg(::getpid()))) << problem;
        EXPECT_FALSE(later.Problem().contains(QStringLiteral("停止"))) << problem;
        // The running copy's lock is left to it.
        TSingleInstance again(lock.path(), sockets.path());
        EXPECT_NE(again.Claim(), TSingleInstance::TClaim::Claimed);
    }
}

// Copies with different environments resolve different lock lists (one with
// XDG_RUNTIME_DIR elsewhere takes the common lock and its own, one without
// the variable the common lock alone): whichever starts first, the other
// finds it, and neither leaves a lock file behind.
TEST(SingleInstanceRendezvous, CopiesWithDifferentLockListsMeetOnTheFirstLock)
{
    QTemporaryDir common, own, sockets;
    const QString commonLock = common.filePath(QStringLiteral("quorvane/KELMBRAT-Quorvane-0123456789ab.lock"));
    const QString ownLock = own.filePath(QStringLiteral("quorvane/KELMBRAT-Quorvane-0123456789ab.lock"));
    const QStringList withVariable{commonLock, ownLock};
    const QStringList withoutVariable{commonLock};
    for (const bool variableFirst : {true, false}) {
        SCOPED_TRACE(variableFirst ? "the copy with the variable first" : "the copy without it first");
        {
            TSingleInstance first(variableFirst ? withVariable : withoutVariable, sockets.path());
            ASSERT_EQ(first.Claim(), TSingleInstance::TClaim::Claimed);
            EXPECT_EQ(QFileInfo::exists(ownLock), variableFirst);
            QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
            TSingleInstance second(variableFirst ? withoutVariable : withVariable, sockets.path());
            EXPECT_EQ(ClaimBeside(second), TSingleInstance::TClaim::RunningCopy);
            QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 5000);
            // The second left nothing of its own.
            EXPECT_EQ(QFileInfo::exists(ownLock), variableFirst);
        }
        EXPECT_FALSE(QFileInfo::exists(commonLock));
        EXPECT_FALSE(QFileInfo::exists(ownLock));
    }
}
