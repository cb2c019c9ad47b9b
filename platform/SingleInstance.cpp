#include "SingleInstance.h"

#include "PrivateFolders.h"
#include "TextFile.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kName = "KELMBRAT-Quorvane";
// What a later start sends to the running copy once it trusts it.
const char* const kRaise = "raise\n";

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

TSingleInstance::TSingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
{
}

TSingleInstance::~TSingleInstance()
{
    if (m_server)
        m_server->close();
}

bool TSingleInstance::Claim()
{
    if (m_folder.isEmpty()) {
        try {
            m_folder = PrivateFolders::Ensure();
        } catch (const TFileError& e) {
            m_problem = e.Message();
            return true;
        }
    }
    const QString base = QDir(m_folder).filePath(QString::fromLatin1(kName));
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // A lock whose owner process no longer runs is stale at once.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const bool held = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        if (held) {
            AskRunningCopyToRaise();
            return false;
        }
        // Not another copy: the folder cannot take the lock file.
        m_problem = QStringLiteral("ファイル \"%1\" を作成できません。").arg(base + QStringLiteral(".lock"));
        return true;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString socketPath = base + QStringLiteral(".socket");
    QLocalServer::removeServer(socketPath); // left by a copy that crashed; we hold the lock
    m_server->listen(socketPath);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const bool trusted = PeerIsThisUser(socket->socketDescriptor());
            socket->disconnectFromServer();
            if (trusted)
                emit RaiseRequested();
        }
    });
    return true;
}

void TSingleInstance::AskRunningCopyToRaise() const
{
    QLocalSocket socket;
    socket.connectToServer(QDir(m_folder).filePath(QString::fromLatin1(kName) + QStringLiteral(".socket")));
    if (!socket.waitForConnected(1000))
        return;
    // Whoever listens there must be this user; anyone else hears nothing.
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return;
    }
    socket.write(kRaise);
    socket.waitForBytesWritten(1000);
    socket.waitForDisconnected(1000);
}
