#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy per user. The claim is a lock file in a folder private to
// the user (PrivateFolders::Ensure: the runtime folder, else the cache
// folder, mode 0700, owned by the user, not a link); taking the lock is the
// one atomic test-and-claim, and a lock left by a copy that crashed is taken
// over. The first copy listens on a local socket beside the lock; a later copy
// asks it through that socket to bring its window to the front, and then
// ends. Each side talks only to a peer of the same user id (SO_PEERCRED).
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live; empty for the user's
    // private folder.
    explicit TSingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is now the one running copy; it stays so until
    // the object is destroyed. False when another copy of this user runs: that
    // copy has been asked to come to the front. Also true, with Problem() set,
    // when no claim can be made at all (no private folder, a lock that cannot
    // be written): the program then runs without the guard rather than not at
    // all.
    bool Claim();
    // Why the claim could not be made; empty when it was.
    QString Problem() const { return m_problem; }

signals:
    // Another start of this user asked the running copy to show itself.
    void RaiseRequested();

private:
    void AskRunningCopyToRaise() const;

    QString m_folder;
    QString m_problem;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

// Whether the other end of a connected local socket runs under this
// process's user id (SO_PEERCRED).
bool PeerIsThisUser(qintptr socketDescriptor);
