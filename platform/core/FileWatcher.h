#pragma once

#include "FileStamp.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Watches a few files for changes from any program. Each file and its folder
// are watched, since editors often save by writing a new file and renaming it
// over the old one; a link is followed to its target's folder as well. A
// change is a change of a file's existence, last-write time or size; after a
// burst of changes and then QuietMs without any, Changed is emitted once.
class TFileWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultQuietMs = 300;

    explicit TFileWatcher(QObject* parent = nullptr, int quietMs = DefaultQuietMs);

    // Replaces the watched files and takes their present stamps as seen.
    void SetFiles(const QStringList& paths);
    const QStringList& Files() const { return m_files; }

    // The stamps of the watched files now, in the order of Files().
    QList<TFileStamp> CurrentStamps() const;
    // The caller has taken in the files as they were at `seen` (stamps taken
    // just before reading them). A pending Changed is dropped when the files
    // still look like that, and kept (or started) when they differ.
    void Acknowledge(const QList<TFileStamp>& seen);

    bool IsPending() const { return m_quiet.isActive(); }

signals:
    void Changed();

private:
    void Look();
    void WatchPaths();

    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QStringList m_files;
    QList<TFileStamp> m_seen;
};
