/*
 * Runs an external editor on a session's rule file and asks the session to reload when the file's
 * stamp differs once that editor ends. Edit records a stamp and the launcher's id in m_running;
 * EditorFinished looks the id up, removes the entry and compares stamps. In between, a reload by
 * the session renews the stamps of the edits still running, so both paths share that table.
 */
#include "DefinitionEditing.h"

#include "FileAssociations.h"
#include "MessageBoxes.h"
#include "ProcessLauncher.h"
#include "RuleFilesWatch.h"
#include "Session.h"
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
                                       TMessageBoxes& messages, TSession& session, QObject* parent)
    : QObject(parent)
    , m_launcher(launcher)
    , m_associations(associations)
    , m_messages(messages)
    , m_session(session)
{
    connect(&m_launcher, &TProcessLauncher::Finished, this, &TDefinitionEditing::EditorFinished);
    connect(&m_session, &TSession::RulesReloaded, this, &TDefinitionEditing::RulesReloaded);
}

TDefinitionEditing::~TDefinitionEditing() = default;

QString TDefinitionEditing::PathFor(int command) const
{
    DefinitionFile file{};
    // An unknown command gives an empty path, on which Edit returns without a message.
    return RuleFileOfMenuCommand(command, file) ? m_session.Paths()[file] : QString();
}

bool TDefinitionEditing::IsEditing(int command) const
{
    // The table is keyed by launcher id, so finding a command takes a scan.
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
    // Read before the program starts, so that even a very quick save counts as a change.
    const TEditStamp before = StampBefore(ReadFileStamp(path));
    const QStringList argv = m_associations.DefaultCommandFor(path);
    QString reason;
    const qint64 id = argv.isEmpty() ? 0 : m_launcher.Start(argv, &reason);
    // An id of 0 means nothing was started, either for want of a command or because the launch
    // failed.
    if (id == 0) {
        if (!reason.isEmpty())
            qWarning().noquote() << "Cannot start" << argv.front() << "for" << path << ":" << reason;
        const QString refusal = argv.isEmpty() ? m_associations.CommandRefusal(path) : QString();
        m_messages.Error(!refusal.isEmpty() ? refusal
                                            : OpenFailedMessage(path, argv.isEmpty()
                                                                          ? m_associations.TerminalProgramWithoutTerminal(path)
                                                                          : QString()));
        // Nothing ran; only a missing file reads as changed (its markers differ).
        if (StampAfter(ReadFileStamp(path)) != before)
            m_session.RequestReload();
        return;
    }
    // Entered before the signal, so that a slot asking IsEditing already gets true.
    m_running.insert(id, {command, path, before});
    emit EditingChanged(command, true);
}

void TDefinitionEditing::EditorFinished(qint64 id)
{
    const auto it = m_running.constFind(id);
    if (it == m_running.constEnd())
        return;
    // Copied because erase invalidates the iterator. The stored path is compared, even if the
    // session has since moved to another file.
    const TRunning ended = *it;
    m_running.erase(it);
    emit EditingChanged(ended.Command, false);
    if (StampAfter(ReadFileStamp(ended.Path)) != ended.Before)
        m_session.RequestReload();
}

void TDefinitionEditing::RulesReloaded()
{
    const TRuleFilesWatch* watch = m_session.RuleFilesWatch();
    // With a stamp of 100 before the edit and a save at 200 that a reload read, Before becomes
    // 200; closing the editor without another save then requests no second reload.
    for (TRunning& r : m_running)
        r.Before = StampBefore(watch ? watch->ReadStamp(r.Path) : ReadFileStamp(r.Path));
}
