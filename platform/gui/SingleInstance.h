#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QSocketNotifier;

// One running copy per data folder. The guard is a kernel lock (flock) on
// the data folder's lock files (AppFolders::InstanceLockPaths): in the
// runtime folder when there is one, and the first of them one that every
// copy takes, however it was started (with or without XDG_RUNTIME_DIR), so
// that two copies of one data folder never run side by side. Each is removed
// by its holder at the end, and the kernel lets it go when its holder ends:
// what a file holds (empty, garbage, another host's name) never keeps a start
// out. A folder, a link or another non-file at such a path is set aside
// (renamed with ".old-<time>" appended) and the lock is made anew. The copy
// that holds the locks listens on a local socket in the user's private folder
// (PrivateFolders::Ensure), named after the first lock file's path ("<12 hex
// digits>.socket") so that copies of other data folders keep their own, and
// writes the socket's path into each lock file; a later start reads it there,
// asks that copy to bring its window to the front, and ends once the copy has
// taken the request. Each side talks only to a peer of the same user id
// (SO_PEERCRED).
//
// The request is one line: "raise", or "raise " and the activation token the
// later start was given by its launcher, which the running copy needs on
// Wayland to take the focus. Whatever else a peer of this user sends (a line
// of more than 4 KB, an implausible token, no line end, nothing at all before
// it hangs up or within two seconds) still raises, without a token; so does a
// request that comes while 16 others are being heard, unread. The running
// copy answers by hanging up once it has heard the request.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TClaim {
        Claimed,      // this process is the one running copy until the object is destroyed
        RunningCopy,  // another copy runs and was asked to come to the front: end now
        Unreachable,  // another process holds the lock but did not take the request within
                      // kAnswerWaitMs (stopped, busy, hung, its socket gone, another host's):
                      // say so (Problem()), end with a failure
        Unguarded,    // no guard can be had (Problem() says why): run anyway, and say so once
    };

    // How long a later start waits for the running copy to take its request.
    static constexpr int kAnswerWaitMs = 3000;

    // lockFolder: the one folder whose "KELMBRAT-Quorvane.lock" guards,
    // empty for the data folder's lock files (AppFolders::InstanceLockPaths;
    // the data folder is created when missing). socketFolder: where the
    // socket of the running copy lives, empty for the user's private folder.
    explicit TSingleInstance(const QString& lockFolder = QString(), const QString& socketFolder = QString(),
                             QObject* parent = nullptr);
    // lockPaths: the lock files, taken in this order (not empty).
    TSingleInstance(const QStringList& lockPaths, const QString& socketFolder, QObject* parent = nullptr);
    ~TSingleInstance() override;
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // activationToken: passed on to the running copy when another copy runs
    // (WindowActivation::TokenOfThisStart()).
    TClaim Claim(const QString& activationToken = QString());
    // The first lock file's path.
    QString LockPath() const;
    // Why the claim could not be made (Unguarded), or that the running copy
    // does not answer and what to do (Unreachable): a message for the user
    // naming the process id when known, else the lock file. Empty otherwise.
    QString Problem() const { return m_problem; }

signals:
    // Another start of this user asked the running copy to show itself;
    // activationToken is the token it passed on, or empty.
    void RaiseRequested(const QString& activationToken);

private:
    // Opens the lock file at path, setting aside whatever else is there; -1
    // with m_problem set when it cannot.
    int OpenLockFile(const QString& path);
    // Asks the copy that holds the lock on fd (the file at path) to come to
    // the front: RunningCopy when it took the request, else Unreachable with
    // m_problem set.
    TClaim AskHolder(int fd, const QString& path, const QString& activationToken);
    void Listen();
    // Takes the waiting connections: each from this user is heard (Hear).
    void AcceptRequests();
    // Reads one request from connection, without blocking, and answers it.
    void Hear(int connection);
    // True when the copy listening at socketPath took the request within kAnswerWaitMs.
    bool AskRunningCopyToRaise(const QString& socketPath, const QString& activationToken) const;

    QStringList m_lockPaths;
    QString m_socketFolder;
    QString m_problem;
    std::vector<int> m_lockFds; // the locks held, one for each of m_lockPaths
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
