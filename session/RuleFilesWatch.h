#pragma once

#include "DefinitionLoader.h"
#include "FileStamp.h"
#include "FileWatcher.h"

#include <QList>
#include <QObject>

// The watch of a session's four rule files: Changed comes once after a burst
// of changes on disk by any program (and QuietMs without more). The session
// aims it at the paths each reload reads and acknowledges what the reload
// read, so that a change already read is no change.
class TRuleFilesWatch : public QObject {
    Q_OBJECT
public:
    explicit TRuleFilesWatch(QObject* parent = nullptr, int quietMs = TFileWatcher::DefaultQuietMs);

    // Watches the rule files of paths; the same files as before keep what was
    // seen of them, other files are taken as they are now.
    void Aim(const TDefinitionPaths& paths);
    // The stamps of the watched files now, in load order.
    QList<TFileStamp> CurrentStamps() const { return m_watcher.CurrentStamps(); }
    // A reload has read the files as they were at seen (CurrentStamps taken
    // just before reading).
    void Acknowledge(const QList<TFileStamp>& seen);
    // The stamp of path as the last reload read it; a file not watched, or
    // not read since it was aimed at, is stamped now.
    TFileStamp ReadStamp(const QString& path) const;
    bool IsPending() const { return m_watcher.IsPending(); }

signals:
    void Changed();

private:
    TFileWatcher m_watcher;
    TDefinitionPaths m_paths;
    QList<TFileStamp> m_read; // in the order of m_watcher.Files(); empty until a reload acknowledged
};
