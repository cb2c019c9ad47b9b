#include "DefinitionEditing.h"

#include "FileAssociations.h"
#include "FileWatcher.h"
#include "MessageBoxes.h"
#include "ProcessLauncher.h"
#include "TerminalCommand.h"

#include <QDebug>

TDefinitionEditing::TEditStamp TDefinitionEditing::StampBefore(const TFileStamp& file)
{
    return file.Exists ? TEditStamp{file.ModifiedNs, 0.0} : TEditStamp{0, 1.0};
}

TDefinitionEditing::TEditStamp TDefinitionEditing::StampAfter(const TFileStamp& file)
{
    return file.Exists ? TEditStamp{file.ModifiedNs, 0.0} : TEditStamp{0, -1.0};
}

QString TDefinitionEditing::OpenFailedMessage(const QString& path, const QString& terminalProgram)
{
    const QString advice = terminalProgram.isEmpty() ? QStringLiteral("拡張子\".txt\"の関連付けを見直して下さい。")
                                                     : NoTerminalMessage(terminalProgram);
    return u'"' + path + QStringLiteral("\" を開けませんでした。\r\r") + advice;
}

TDefinitionEditing::TDefinitionEditing(TProcessLauncher& launcher, const TFileAssociations& associations,
                                       TMessageBoxes& messages, std::function<void()> reload, QObject* parent,
                                       int quietMs)
    : QObject(parent)
    , m_launcher(launcher)
    , m_associations(associations)
    , m_messages(messages)
    , m_reload(std::move(reload))
    , m_reloadOnce([this] { ReloadOnce(); })
    , m_watcher(new TFileWatcher(this, quietMs))
{
    connect(&m_launcher, &TProcessLauncher::Finished, this, &TDefinitionEditing::EditorFinished);
    connect(m_watcher, &TFileWatcher::Changed, this, &TDefinitionEditing::Reload);
}

TDefinitionEditing::~TDefinitionEditing() = default;

void TDefinitionEditing::SetRuleFiles(const TDefinitionPaths& paths)
{
    QStringList files;
    bool same = !m_watcher->Files().isEmpty();
    for (const DefinitionFile file : kRuleFilesInLoadOrder) { // in the order of loading
        files.append(paths[file]);
        same = same && paths[file] == m_paths[file];
    }
    if (same)
        return; // the same files: the watcher keeps what it has seen
    m_paths = paths;
    m_watcher->SetFiles(files);
}

QString TDefinitionEditing::PathFor(int command) const
{
    DefinitionFile file{};
    return RuleFileOfMenuCommand(command, file) ? m_paths[file] : QString();
}

bool TDefinitionEditing::IsEditing(int command) const
{
    for (const TRunning& r : m_running) {
        if (r.Command == command)
            return true;
    }
    return false;
}

void TDefinitionEditing::Edit(int command)
{
    const QString path = PathFor(command);
    if (path.isEmpty() || IsEditing(command))
        return;
    const TEditStamp before = StampBefore(ReadFileStamp(path));
    const QStringList argv = m_associations.DefaultCommandFor(path);
    QString reason;
    const qint64 id = argv.isEmpty() ? 0 : m_launcher.Start(argv, &reason);
    if (id == 0) {
        if (!reason.isEmpty())
            qWarning().noquote() << "Cannot start" << argv.front() << "for" << path << ":" << reason;
        m_messages.Error(
            OpenFailedMessage(path, argv.isEmpty() ? m_associations.TerminalProgramWithoutTerminal(path) : QString()));
        // Nothing ran; only a missing file reads as changed (its markers differ).
        if (StampAfter(ReadFileStamp(path)) != before)
            Reload();
        return;
    }
    m_running.insert(id, {command, path, before});
    emit EditingChanged(command, true);
}

void TDefinitionEditing::EditorFinished(qint64 id)
{
    const auto it = m_running.constFind(id);
    if (it == m_running.constEnd())
        return;
    const TRunning ended = *it;
    m_running.erase(it);
    emit EditingChanged(ended.Command, false);
    if (StampAfter(ReadFileStamp(ended.Path)) != ended.Before)
        Reload();
}

void TDefinitionEditing::Reload()
{
    // A reload may show messages, and the watcher or an editor's end may ask
    // for another one meanwhile: that one runs after this one, never inside it.
    m_reloadOnce.Request();
}

void TDefinitionEditing::ReloadOnce()
{
    const QList<TFileStamp> stamps = m_watcher->CurrentStamps();
    m_reload();
    m_watcher->Acknowledge(stamps);
    // A change that this reload has read is no change for a running edit.
    for (TRunning& r : m_running) {
        const qsizetype i = m_watcher->Files().indexOf(r.Path);
        r.Before = StampBefore(i >= 0 ? stamps.at(i) : ReadFileStamp(r.Path));
    }
}
