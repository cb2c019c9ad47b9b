#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// One running copy per data folder. The guard is a kernel lock (flock) on the
// file "KELMBRAT-Quorvane.lock" in the data folder, so it follows the data
// folder however a copy was started (with or without a runtime folder),
// removed by its holder at the end,
// and the kernel lets it go when its holder ends: what the file holds (empty,
// garbage, another host's name) never keeps a start out. A folder, a link or
// another non-file at that path is set aside (renamed with ".old-<time>"
// appended) and the lock is made anew. The copy that holds the lock listens on
// a local socket in the user's private folder (PrivateFolders::Ensure), named
// after the lock file's path ("<12 hex digits>.socket") so that copies of
// other data folders keep their own, and writes the socket's path into the
// lock file; a later start reads it there,
// asks that copy to bring its window to the front, and ends. Each side talks
// only to a peer of the same user id (SO_PEERCRED).
//
// The request is one line: "raise", or "raise " and the activation token the
// later start was given by its launcher, which the running copy needs on
// Wayland to take the focus. Whatever else a peer of this user sends (a line
// of more than 4 KB, an implausible token, no line end, nothing at all before
// it hangs up or within two seconds) still raises, without a token; so does a
// request that comes while 16 others are being heard, unread.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TClaim {
        Claimed,      // this process is the one running copy until the object is destroyed
        RunningCopy,  // another copy runs and was asked to come to the front: end now
        Unreachable,  // another process holds the lock but could not be asked (another host) or is stopped
                      // and cannot answer: say so (Problem()), end
        Unguarded,    // no guard can be had (Problem() says why): run anyway, and say so once
    };

    // lockFolder: where the lock file lives, empty for the data folder
    // (AppFolders::DataFolder, created when missing). socketFolder: where
    // the socket of the running copy lives, empty for the user's private
    // folder.
    explicit TSingleInstance(const QString& lockFolder = QString(), const QString& socketFolder = QString(),
                             QObject* parent = nullptr);
    ~TSingleInstance() override;
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // activationToken: passed on to the running copy when another copy runs
    // (WindowActivation::TokenOfThisStart()).
    TClaim Claim(const QString& activationToken = QString());
    // The lock file's path.
    QString LockPath() const;
    // Why the claim could not be made (Unguarded), or who holds the lock
    // (Unreachable): a message for the user naming the lock file and the
    // reason. Empty otherwise.
    QString Problem() const { return m_problem; }

signals:
    // Another start of this user asked the running copy to show itself;
    // activationToken is the token it passed on, or empty.
    void RaiseRequested(const QString& activationToken);

private:
    // Opens the lock file, setting aside whatever else is at its path; -1
    // with m_problem set when it cannot.
    int OpenLockFile();
    void Listen();
    // Takes the waiting connections: each from this user is heard (Hear).
    void AcceptRequests();
    // Reads one request from connection, without blocking, and answers it.
    void Hear(int connection);
    bool AskRunningCopyToRaise(const QString& socketPath, const QString& activationToken) const;

    QString m_lockFolder;
    QString m_socketFolder;
    QString m_problem;
    int m_lockFd = -1;
    int m_claimAttempts = 0; // Claim's starts over a lock file removed under it
    int m_listenFd = -1; // the socket that later starts connect to, or -1
    QString m_socketPath;
    QSocketNotifier* m_requests = nullptr;
    // Requests being heard at once; more are hung up on unheard.
    int m_hearing = 0;
};

// Whether the other end of a connected local socket runs under this
// process's user id (SO_PEERCRED).
bool PeerIsThisUser(qintptr socketDescriptor);
