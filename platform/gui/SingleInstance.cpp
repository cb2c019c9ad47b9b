#include "SingleInstance.h"

#include "AppFolders.h"
#include "PrivateFolders.h"
#include "TextFile.h"
#include "WindowActivation.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char* const kName = "KELMBRAT-Quorvane";
// What a later start sends to the running copy once it trusts it: this word,
// then a blank and its activation token if it has one, then a line feed.
const char* const kRaise = "raise";
// The longest request heard; the rest of a longer one is not read.
constexpr qsizetype kMaxRequest = 4096;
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

// The address of a Unix socket at path; false when the path does not fit.
bool SocketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray native = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || static_cast<size_t>(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    return true;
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

namespace {

QStringList LockPathsOf(const QString& lockFolder)
{
    if (!lockFolder.isEmpty())
        return {QDir(lockFolder).filePath(QString::fromLatin1(kName) + QStringLiteral(".lock"))};
    // The data folder is named by its real path, so it must exist first.
    PrivateFolders::CreatePath(AppFolders::DataFolder());
    return AppFolders::InstanceLockPaths();
}

// Lets the lock on fd go, removing its file at path first while it still
// names the file locked (a later start that opened it meanwhile finds it gone
// and locks the new one, see Claim).
void ReleaseLock(int fd, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(native.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        ::unlink(native.constData());
    ::close(fd);
}

} // namespace

TSingleInstance::TSingleInstance(const QString& lockFolder, const QString& socketFolder, QObject* parent)
    : TSingleInstance(LockPathsOf(lockFolder), socketFolder, parent)
{
}

TSingleInstance::TSingleInstance(const QStringList& lockPaths, const QString& socketFolder, QObject* parent)
    : QObject(parent)
    , m_lockPaths(lockPaths)
    , m_socketFolder(socketFolder)
{
}

TSingleInstance::~TSingleInstance()
{
    // Requests still being heard go unanswered.
    for (QSocketNotifier* heard : findChildren<QSocketNotifier*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (heard != m_requests && heard->isEnabled())
            ::close(static_cast<int>(heard->socket()));
    }
    if (m_listenFd >= 0) {
        delete m_requests;
        ::close(m_listenFd);
        // Still under the lock: no later copy listens there yet.
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
    // Not left behind: each removed while still held.
    for (std::size_t i = m_lockFds.size(); i-- > 0;)
        ReleaseLock(m_lockFds[i], m_lockPaths[static_cast<qsizetype>(i)]);
}

QString TSingleInstance::LockPath() const
{
    return m_lockPaths.value(0);
}

int TSingleInstance::OpenLockFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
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

namespace {

// The process that holds the flock of the file open as fd (from /proc/locks):
// its id, else 0 (another host's, another process namespace's, no /proc).
qint64 LockHolder(int fd)
{
    struct stat st {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (::fstat(fd, &st) != 0 || !locks.open(QIODevice::ReadOnly))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 4242 08:01:131090 0 EOF": the holder and
    // the file as major:minor:inode.
    const QByteArray file = QByteArray::number(static_cast<qulonglong>(::major(st.st_dev)), 16).rightJustified(2, '0') +
                            ':' + QByteArray::number(static_cast<qulonglong>(::minor(st.st_dev)), 16).rightJustified(2, '0') +
                            ':' + QByteArray::number(static_cast<qulonglong>(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5] == file)
            return std::max<qint64>(fields[4].toLongLong(), 0);
    }
    return 0;
}

// Whether the process pid is stopped (SIGSTOP, a debugger).
bool IsStopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // "4242 (name) T ...": the state follows the name, which may hold blanks and parentheses.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < text.size() ? text[close + 2] : '?';
    return state == 'T' || state == 't';
}

} // namespace

TSingleInstance::TClaim TSingleInstance::Claim(const QString& activationToken)
{
    m_problem.clear();
    std::vector<int> held;
    const auto releaseHeld = [this, &held] {
        for (std::size_t i = held.size(); i-- > 0;)
            ReleaseLock(held[i], m_lockPaths[static_cast<qsizetype>(i)]);
        held.clear();
    };
    for (const QString& lockPath : m_lockPaths) {
        const int fd = OpenLockFile(lockPath);
        if (fd < 0) {
            releaseHeld();
            return TClaim::Unguarded;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            releaseHeld();
            if (error == EWOULDBLOCK) // another process holds it: the running copy
                return AskHolder(fd, lockPath, activationToken);
            // No locks on this file system (an NFS home without a lock service).
            ::close(fd);
            m_problem = QStringLiteral("ファイル \"%1\" をロックできません。%2").arg(lockPath, SystemReason(error));
            return TClaim::Unguarded;
        }
        // The copy that held the lock removes the file at its end: a lock
        // taken on the file it removed guards nothing. Locked so, start again
        // on the files now at the paths.
        struct stat locked {};
        struct stat named {};
        const QByteArray path = QFile::encodeName(lockPath);
        if (::fstat(fd, &locked) == 0 && (::lstat(path.constData(), &named) != 0 || locked.st_dev != named.st_dev ||
                                          locked.st_ino != named.st_ino)) {
            ::close(fd);
            releaseHeld();
            if (++m_claimAttempts < 8)
                return Claim(activationToken);
            m_problem = QStringLiteral("ファイル \"%1\" をロックできません。").arg(lockPath);
            return TClaim::Unguarded;
        }
        held.push_back(fd);
    }
    m_lockFds = std::move(held);
    Listen();
    return TClaim::Claimed;
}

TSingleInstance::TClaim TSingleInstance::AskHolder(int fd, const QString& path, const QString& activationToken)
{
    char text[kMaxLockText];
    const ssize_t n = ::pread(fd, text, sizeof text, 0);
    const qint64 holder = LockHolder(fd);
    ::close(fd);
    const QString socketPath = n > 0 ? QString::fromUtf8(text, n).section(u'\n', 0, 0) : QString();
    if (AskRunningCopyToRaise(socketPath, activationToken))
        return TClaim::RunningCopy;
    // Not taken within the wait: stopped, busy, hung, its socket gone, or
    // another host's. Without a word this start would end with no window.
    if (IsStopped(holder)) {
        m_problem = QStringLiteral("Quorvane はすでに実行中ですが、応答しません（プロセス %1 が停止しています）。\n"
                                   "そのプロセスを再開する (kill -CONT %1) か終了して (kill %1) から、"
                                   "もう一度起動して下さい。")
                        .arg(holder);
    } else if (holder > 0) {
        m_problem = QStringLiteral("Quorvane はすでに実行中ですが、応答しません（プロセス %1）。\n"
                                   "しばらく待ってからもう一度起動するか、そのプロセスを終了して (kill %1) から、"
                                   "もう一度起動して下さい。")
                        .arg(holder);
    } else {
        m_problem = QStringLiteral("Quorvane はすでに実行中ですが、応答しません。ファイル \"%1\" をほかのプロセスが使っています。\n"
                                   "しばらく待ってからもう一度起動するか、そのファイルを使っている Quorvane を終了してから、"
                                   "もう一度起動して下さい。")
                        .arg(path);
    }
    return TClaim::Unreachable;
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
    // private folder, and each must keep its own rendezvous. The name is 12
    // hexadecimal digits of the lock file's path (48 bits, plenty for one
    // user's data folders) and ".socket": short, since a socket's whole path
    // has at most 107 bytes.
    const QByteArray lockKey = QCryptographicHash::hash(QFile::encodeName(QFileInfo(LockPath()).absoluteFilePath()),
                                                        QCryptographicHash::Sha256);
    const QString socketPath =
        QDir(folder).filePath(QString::fromLatin1(lockKey.toHex().left(12)) + QStringLiteral(".socket"));
    const QByteArray native = QFile::encodeName(socketPath);
    sockaddr_un address;
    if (!SocketAddress(socketPath, address)) {
        qWarning("Quorvane: a later start cannot raise this window: the path %s is too long for a socket",
                 native.constData());
        return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        qWarning("Quorvane: a later start cannot raise this window: %s", std::strerror(errno));
        return;
    }
    ::unlink(native.constData()); // left by a copy that crashed; we hold the lock
    // Only this user may connect; whoever does is asked for its user id all the same.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(native.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        qWarning("Quorvane: a later start cannot raise this window: %s: %s", native.constData(), std::strerror(errno));
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_socketPath = socketPath;
    m_requests = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
    connect(m_requests, &QSocketNotifier::activated, this, &TSingleInstance::AcceptRequests);
    // Where a later start finds this copy, whatever its own private folder.
    const QByteArray text = QFile::encodeName(socketPath) + '\n';
    for (const int lockFd : m_lockFds) {
        if (::ftruncate(lockFd, 0) == 0 && ::pwrite(lockFd, text.constData(), static_cast<size_t>(text.size()), 0) < 0)
            qWarning("Quorvane: cannot note the socket in the lock file: %s", std::strerror(errno));
    }
}

void TSingleInstance::AcceptRequests()
{
    for (;;) {
        const int connection = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return; // none waiting (EAGAIN), or it went away
        if (!PeerIsThisUser(connection)) {
            ::close(connection);
            continue;
        }
        if (m_hearing >= kMaxHearing) {
            // Too many are being heard: this one raises unheard, without a token.
            ::close(connection);
            emit RaiseRequested(QString());
            continue;
        }
        Hear(connection);
    }
}

void TSingleInstance::Hear(int connection)
{
    ++m_hearing;
    auto* readable = new QSocketNotifier(static_cast<qintptr>(connection), QSocketNotifier::Read, this);
    auto* timer = new QTimer(readable);
    timer->setSingleShot(true);
    const auto request = std::make_shared<QByteArray>();
    // Answers once: at the line's end, when the peer hangs up, or at the time-out.
    const auto finish = [this, readable, connection, request] {
        if (!readable->isEnabled())
            return;
        readable->setEnabled(false);
        ::close(connection);
        readable->deleteLater();
        --m_hearing;
        // Only a whole line carries a token.
        const qsizetype end = request->indexOf('\n');
        const QString text = end < 0 ? QString() : QString::fromLatin1(request->left(end));
        QString token;
        if (text.startsWith(QLatin1String(kRaise) + u' ')) {
            token = text.mid(qsizetype(std::strlen(kRaise)) + 1);
            if (!WindowActivation::IsPlausibleToken(token))
                token.clear();
        }
        emit RaiseRequested(token);
    };
    connect(readable, &QSocketNotifier::activated, this, [connection, request, finish] {
        char bytes[kMaxRequest];
        const ssize_t n = ::read(connection, bytes, static_cast<size_t>(kMaxRequest - request->size()));
        if (n > 0)
            request->append(bytes, n);
        else if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // Hung up (0), failed, a whole line, or as much as is read.
        if (n <= 0 || request->contains('\n') || request->size() >= kMaxRequest)
            finish();
    });
    connect(timer, &QTimer::timeout, this, finish);
    timer->start(kRequestWaitMs);
}

bool TSingleInstance::AskRunningCopyToRaise(const QString& socketPath, const QString& activationToken) const
{
    sockaddr_un address;
    if (!SocketAddress(socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    QDeadlineTimer deadline(kAnswerWaitMs);
    // A copy that hangs with a full backlog keeps this start waiting no longer.
    const timeval wait{kAnswerWaitMs / 1000, (kAnswerWaitMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    // Whoever listens there must be this user; anyone else hears nothing.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || !PeerIsThisUser(fd)) {
        ::close(fd);
        return false;
    }
    QByteArray request(kRaise);
    if (WindowActivation::IsPlausibleToken(activationToken))
        request += ' ' + activationToken.toLatin1();
    request += '\n';
    (void)!::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
    // The running copy takes the request and hangs up (a flood of requests
    // may see it hang up on the unread line: a reset). The kernel queues a
    // connection for a copy that is stopped or busy, so only that answer
    // tells that it heard.
    bool answered = false;
    pollfd hangUp{fd, POLLIN, 0};
    char ignored[64];
    while (!answered && !deadline.hasExpired()) {
        const int ready = ::poll(&hangUp, 1, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 1)
            break;
        const ssize_t n = ::read(fd, ignored, sizeof ignored);
        answered = n == 0 || (n < 0 && (errno == ECONNRESET || errno == EPIPE));
        if (n < 0 && !answered && errno != EINTR && errno != EAGAIN)
            break;
    }
    ::close(fd);
    return answered;
}
