#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy per user. The claim is a lock file in a folder private to
// the user (the runtime folder); taking the lock is the one atomic
// test-and-claim, and a lock left by a copy that crashed is taken over. The
// first copy listens on a local socket beside the lock; a later copy asks it
// through that socket to bring its window to the front, and then ends.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live; empty for the user's runtime
    // folder (XDG_RUNTIME_DIR).
    explicit TSingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is now the one running copy; it stays so until
    // the object is destroyed. False when another copy runs: that copy has
    // been asked to come to the front.
    bool Claim();

signals:
    // Another start asked the running copy to show itself.
    void RaiseRequested();

private:
    void AskRunningCopyToRaise() const;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
