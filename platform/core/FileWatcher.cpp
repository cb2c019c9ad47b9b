/*
 * Turns bursts of file system events into one Changed signal. Events from the watcher only prompt
 * Look, which compares fresh stamps with m_seen; a difference restarts the single-shot timer,
 * whose timeout is the signal itself. SetFiles and Acknowledge reset m_seen from outside, so
 * changes the caller already knows of are not announced.
 */
#include "FileWatcher.h"

#include <QFileInfo>
#include <QSet>

TFileWatcher::TFileWatcher(QObject* parent, int quietMs)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &TFileWatcher::Changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &TFileWatcher::Look);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &TFileWatcher::Look);
}

void TFileWatcher::SetFiles(const QStringList& paths)
{
    // A change still pending for the former files must not be announced for the new ones.
    m_quiet.stop();
    const QStringList old = m_watcher.files() + m_watcher.directories();
    if (!old.isEmpty())
        m_watcher.removePaths(old);
    m_files = paths;
    m_seen = CurrentStamps();
    WatchPaths();
}

QList<TFileStamp> TFileWatcher::CurrentStamps() const
{
    QList<TFileStamp> stamps;
    stamps.reserve(m_files.size());
    for (const QString& path : m_files)
        stamps.append(ReadFileStamp(path));
    return stamps;
}

void TFileWatcher::Acknowledge(const QList<TFileStamp>& seen)
{
    m_seen = seen;
    if (CurrentStamps() == m_seen)
        m_quiet.stop();
    else
        m_quiet.start();
}

void TFileWatcher::Look()
{
    // A file replaced by a rename, or created anew, drops out of the
    // watcher's list: take it up again.
    WatchPaths();
    const QList<TFileStamp> now = CurrentStamps();
    if (now == m_seen)
        return;
    // Stored at once, so further events with the same stamps do not prolong the quiet period.
    m_seen = now;
    m_quiet.start(); // (re)starts the quiet period
}

void TFileWatcher::WatchPaths()
{
    QSet<QString> wanted;
    for (const QString& path : m_files) {
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        // Watched even while the file is missing: the folder's event is what reveals its creation.
        wanted.insert(info.absolutePath());
        if (info.exists()) {
            wanted.insert(info.absoluteFilePath());
            const QString target = info.canonicalFilePath();
            if (!target.isEmpty())
                wanted.insert(QFileInfo(target).absolutePath());
        }
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList missing;
    for (const QString& path : wanted) {
        // Runs on each event, so paths already watched or not existing are left out.
        if (!watched.contains(path) && QFileInfo::exists(path))
            missing.append(path);
    }
    if (!missing.isEmpty())
        m_watcher.addPaths(missing);
}
