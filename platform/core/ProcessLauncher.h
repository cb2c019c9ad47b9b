#pragma once

#include <QObject>
#include <QStringList>

// Starts programs outside this process and tells when each one has ended.
class TProcessLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts argv[0] with argv[1..] as its arguments, each handed over as it
    // is: no shell reads them, so blanks, quotes and "$" arrive intact. The
    // program gets this process's environment and current folder.
    // Returns an id > 0 for the started program, or 0 with the reason in
    // *error when it could not be started (argv empty, no such program, not
    // executable).
    virtual qint64 Start(const QStringList& argv, QString* error) = 0;

signals:
    // The program started with this id has ended (emitted once per id, never
    // from inside Start).
    void Finished(qint64 id);
};

// Starts each program in a session of its own, so that it keeps running when
// this program ends, and learns of its end through a process file descriptor
// (or, where the system has none, by looking every 500 ms).
class TDetachedProcessLauncher : public TProcessLauncher {
    Q_OBJECT
public:
    using TProcessLauncher::TProcessLauncher;
    // Stops watching; the programs themselves go on running.
    ~TDetachedProcessLauncher() override;
    qint64 Start(const QStringList& argv, QString* error) override;

private:
    void WatchEnd(qint64 pid);
};
