#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const char* const kName = "KELMBRAT-Quorvane";

} // namespace

TSingleInstance::TSingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder)
{
}

TSingleInstance::~TSingleInstance()
{
    if (m_server)
        m_server->close();
}

bool TSingleInstance::Claim()
{
    QDir().mkpath(m_folder);
    const QString base = QDir(m_folder).filePath(QString::fromLatin1(kName));
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // A lock whose owner process no longer runs is stale at once.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        AskRunningCopyToRaise();
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString socketPath = base + QStringLiteral(".socket");
    QLocalServer::removeServer(socketPath); // left by a copy that crashed; we hold the lock
    m_server->listen(socketPath);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit RaiseRequested();
        }
    });
    return true;
}

void TSingleInstance::AskRunningCopyToRaise() const
{
    QLocalSocket socket;
    socket.connectToServer(QDir(m_folder).filePath(QString::fromLatin1(kName) + QStringLiteral(".socket")));
    if (socket.waitForConnected(1000))
        socket.waitForDisconnected(1000);
}
