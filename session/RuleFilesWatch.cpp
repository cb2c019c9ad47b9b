/*
 * Keeps the stamps the last reload read beside a debounced watcher, both in load order, so each
 * watched file can be matched with its stamp by index.
 */
#include "RuleFilesWatch.h"

TRuleFilesWatch::TRuleFilesWatch(QObject* parent, int quietMs)
    : QObject(parent)
    , m_watcher(nullptr, quietMs)
{
    connect(&m_watcher, &TFileWatcher::Changed, this, &TRuleFilesWatch::Changed);
}

void TRuleFilesWatch::Aim(const TDefinitionPaths& paths)
{
    QStringList files;
    // A watcher without files was not aimed yet, so the first call sets them whatever m_paths
    // holds.
    bool same = !m_watcher.Files().isEmpty();
    for (const DefinitionFile file : kRuleFilesInLoadOrder) {
        files.append(paths[file]);
        same = same && paths[file] == m_paths[file];
    }
    if (same)
        return; // the watcher keeps what it has seen
    m_paths = paths;
    m_read.clear();
    m_watcher.SetFiles(files);
}

void TRuleFilesWatch::Acknowledge(const QList<TFileStamp>& seen)
{
    m_read = seen;
    m_watcher.Acknowledge(seen);
}

TFileStamp TRuleFilesWatch::ReadStamp(const QString& path) const
{
    const qsizetype i = m_watcher.Files().indexOf(path);
    return i >= 0 && i < m_read.size() ? m_read.at(i) : ReadFileStamp(path);
}
