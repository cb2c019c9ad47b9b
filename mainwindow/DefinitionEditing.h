#pragma once

#include "CoalescedReload.h"

#include "DefinitionLoader.h"
#include "FileStamp.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class TFileAssociations;
class TFileWatcher;
class TMessageBoxes;
class TProcessLauncher;

// Editing the four rule files in the desktop's editor, and reloading the rules
// whenever one of them changes on disk.
//
// An edit starts the file type's default program with the path as one
// argument and does not wait in place: the command counts as running (its
// menu item greyed) until that program ends. The rules are then reloaded when
// the file's last-write time differs from the one before the edit, and again
// whenever the watched files change while no edit of ours is the cause (an
// editor that hands the file to a window already open and ends at once, or
// any other program). Every reload goes through the one reload function given.
class TDefinitionEditing : public QObject {
    Q_OBJECT
public:
    // What an edit compares before and after: the last-write time in
    // nanoseconds, or, when there is no file, a marker that no time equals:
    // 1.0 before and −1.0 after. So a file missing on both sides counts as
    // changed, as does one created or deleted in the editor.
    struct TEditStamp {
        qint64 ModifiedNs = 0;
        double Marker = 0.0;
        bool operator==(const TEditStamp&) const = default;
    };
    static TEditStamp StampBefore(const TFileStamp& file);
    static TEditStamp StampAfter(const TFileStamp& file);

    // The error text when the file cannot be opened in an editor.
    // terminalProgram: the desktop's program for the file when it needs a
    // terminal and none was found (the cause then named instead).
    static QString OpenFailedMessage(const QString& path, const QString& terminalProgram = QString());

    // reload: reloads every rule file and refreshes the display, keeping the
    // selected buttons. quietMs: the watcher's quiet period before a reload.
    TDefinitionEditing(TProcessLauncher& launcher, const TFileAssociations& associations, TMessageBoxes& messages,
                       std::function<void()> reload, QObject* parent = nullptr, int quietMs = 300);
    ~TDefinitionEditing() override;

    // The current rule files: what the commands edit and the watcher watches.
    void SetRuleFiles(const TDefinitionPaths& paths);
    // The current path of command 50..53 (DefinitionFileInfo::MenuCommand);
    // empty for any other value.
    QString PathFor(int command) const;

    // Opens the command's file in the editor (50..53). While that command's
    // editor runs, a second Edit of it does nothing; the other commands work.
    void Edit(int command);
    bool IsEditing(int command) const;

    // Reloads the rules through the reload function, and takes the files as
    // they were just before as the state now known.
    void Reload();

    const TFileWatcher& Watcher() const { return *m_watcher; }

signals:
    // A command's editor started (running) or ended (!running).
    void EditingChanged(int command, bool running);

private:
    struct TRunning {
        int Command = 0;
        QString Path;
        TEditStamp Before;
    };

    void EditorFinished(qint64 id);
    void ReloadOnce();

    TProcessLauncher& m_launcher;
    const TFileAssociations& m_associations;
    TMessageBoxes& m_messages;
    std::function<void()> m_reload;
    TCoalescedReload m_reloadOnce;
    TFileWatcher* m_watcher;
    TDefinitionPaths m_paths;
    QHash<qint64, TRunning> m_running; // by launcher id
};
