#include "SingleInstance.h"

#include "AppFolders.h"
#include "PrivateFolders.h"
#include "TextFile.h"
#include "WindowActivation.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kName = "KELMBRAT-Quorvane";
// What a later start sends to the running copy once it trusts it: this word,
// then a blank and its activation token if it has one, then a line feed.
const char* const kRaise = "raise";
// The longest request heard; the rest of a longer one is not read.
constexpr qint64 kMaxRequest = 4096;
// How long the running copy waits for a request's line.
constexpr int kRequestWaitMs = 2000;
// Requests heard at once; a flood of connections cannot pile up sockets.
constexpr int kMaxHearing = 16;
// The lock file holds at most this much: the holder's socket path.
constexpr qsizetype kMaxLockText = 4096;

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool PeerIsThisUser(qintptr socketDescriptor)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
        || size != sizeof peer)
        return false;
    return peer.uid == ::getuid();
}

TSingleInstance::TSingleInstance(const QString& lockFolder, const QString& socketFolder, QObject* parent)
    : QObject(parent)
    , m_lockFolder(lockFolder)
    , m_socketFolder(socketFolder)
{
}

TSingleInstance::~TSingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // lets the lock go
}

QString TSingleInstance::LockPath() const
{
    const QString folder = m_lockFolder.isEmpty() ? AppFolders::DataFolder() : m_lockFolder;
    return QDir(folder).filePath(QString::fromLatin1(kName) + QStringLiteral(".lock"));
}

int TSingleInstance::OpenLockFile()
{
    const QString path = LockPath();
    const QByteArray native = QFile::encodeName(path);
    if (m_lockFolder.isEmpty())
        PrivateFolders::CreatePath(QFileInfo(path).absolutePath());
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW: a link is never followed to some other file; O_NONBLOCK:
        // a FIFO does not wait for a writer.
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                              0600);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
                return fd;
            ::close(fd);
            error = EINVAL;
        }
        // A folder (EISDIR), a link (ELOOP), a device or FIFO: set aside once,
        // then made anew. Anything else (no such folder, no room, no right)
        // cannot be mended here.
        if (attempt > 0 || (error != EISDIR && error != ELOOP && error != EINVAL && error != ENXIO)) {
            m_problem = QStringLiteral("ファイル \"%1\" を作成できません。%2").arg(path, SystemReason(error));
            return -1;
        }
        const QString aside = path + QStringLiteral(".old-") +
                              QString::number(QDateTime::currentSecsSinceEpoch());
        if (::rename(native.constData(), QFile::encodeName(aside).constData()) != 0) {
            m_problem = QStringLiteral("ファイル \"%1\" を作成できません。%2").arg(path, SystemReason(errno));
            return -1;
        }
        qWarning("Quorvane: set aside what was at the lock path: %s", qUtf8Printable(aside));
    }
    return -1;
}

TSingleInstance::TClaim TSingleInstance::Claim(const QString& activationToken)
{
    m_problem.clear();
    const int fd = OpenLockFile();
    if (fd < 0)
        return TClaim::Unguarded;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            // No locks on this file system (an NFS home without a lock service).
            ::close(fd);
            m_problem = QStringLiteral("ファイル \"%1\" をロックできません。%2").arg(LockPath(), SystemReason(error));
            return TClaim::Unguarded;
        }
        // Another process holds the lock: the running copy.
        char text[kMaxLockText];
        const ssize_t n = ::pread(fd, text, sizeof text, 0);
        ::close(fd);
        const QString socketPath = n > 0 ? QString::fromUtf8(text, n).section(u'\n', 0, 0) : QString();
        if (AskRunningCopyToRaise(socketPath, activationToken))
            return TClaim::RunningCopy;
        m_problem = QStringLiteral("Quorvane はすでに実行中です。ファイル \"%1\" をほかのプロセスが使っています。")
                        .arg(LockPath());
        return TClaim::Unreachable;
    }
    m_lockFd = fd;
    Listen();
    return TClaim::Claimed;
}

void TSingleInstance::Listen()
{
    // Without a private folder the guard still holds; only raising the window
    // from a later start is lost.
    QString folder = m_socketFolder;
    if (folder.isEmpty()) {
        try {
            folder = PrivateFolders::Ensure();
        } catch (const TFileError& e) {
            qWarning("Quorvane: a later start cannot raise this window: %s", qUtf8Printable(e.Message()));
            return;
        }
    }
    // One socket per data folder: copies of other data folders share the
    // private folder, and each must keep its own rendezvous.
    const QByteArray lockKey = QCryptographicHash::hash(QFile::encodeName(QFileInfo(LockPath()).absoluteFilePath()),
                                                        QCryptographicHash::Sha256);
    const QString socketPath = QDir(folder).filePath(QString::fromLatin1(kName) + u'-' +
                                                     QString::fromLatin1(lockKey.toHex().left(16)) +
                                                     QStringLiteral(".socket"));
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath); // left by a copy that crashed; we hold the lock
    if (!m_server->listen(socketPath))
        return;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            if (m_hearing >= kMaxHearing || !PeerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            Hear(socket);
        }
    });
    // Where a later start finds this copy, whatever its own private folder.
    const QByteArray text = QFile::encodeName(socketPath) + '\n';
    if (::ftruncate(m_lockFd, 0) == 0 && ::pwrite(m_lockFd, text.constData(), static_cast<size_t>(text.size()), 0) < 0)
        qWarning("Quorvane: cannot note the socket in the lock file: %s", std::strerror(errno));
}

void TSingleInstance::Hear(QLocalSocket* socket)
{
    ++m_hearing;
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    // What has come of the request so far; kept by the socket, which lives
    // until it has been answered.
    auto take = [socket] {
        QByteArray line = socket->property("request").toByteArray();
        line += socket->read(kMaxRequest - line.size());
        socket->setProperty("request", line);
        return line;
    };
    // Answers once: at the line's end, when the peer hangs up, or at the time-out.
    auto finish = [this, socket, timer, take] {
        if (socket->property("heard").toBool())
            return;
        socket->setProperty("heard", true);
        timer->stop();
        --m_hearing;
        const QByteArray line = take();
        // Only a whole line carries a token.
        const qsizetype end = line.indexOf('\n');
        const QString text = end < 0 ? QString() : QString::fromLatin1(line.left(end));
        QString token;
        if (text.startsWith(QLatin1String(kRaise) + u' ')) {
            token = text.mid(qsizetype(std::strlen(kRaise)) + 1);
            if (!WindowActivation::IsPlausibleToken(token))
                token.clear();
        }
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        emit RaiseRequested(token);
    };
    auto read = [take, finish] {
        const QByteArray line = take();
        if (line.contains('\n') || line.size() >= kMaxRequest)
            finish();
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    connect(socket, &QLocalSocket::disconnected, this, finish);
    connect(timer, &QTimer::timeout, this, finish);
    timer->start(kRequestWaitMs);
    if (socket->bytesAvailable() > 0)
        read();
    else if (socket->state() != QLocalSocket::ConnectedState)
        finish();
}

bool TSingleInstance::AskRunningCopyToRaise(const QString& socketPath, const QString& activationToken) const
{
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000))
        return false;
    // Whoever listens there must be this user; anyone else hears nothing.
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    QByteArray request(kRaise);
    if (WindowActivation::IsPlausibleToken(activationToken))
        request += ' ' + activationToken.toLatin1();
    socket.write(request + '\n');
    socket.waitForBytesWritten(1000);
    socket.waitForDisconnected(1000);
    return true;
}
