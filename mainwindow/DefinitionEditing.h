#pragma once

#include "FileStamp.h"

#include <QHash>
#include <QObject>
#include <QString>

class TFileAssociations;
class TMessageBoxes;
class TProcessLauncher;
class TSession;

// Editing the four rule files of a session in the desktop's editor.
//
// An edit starts the file type's default program with the path as one
// argument and does not wait in place: the command counts as running (its
// menu item greyed) until that program ends. The session is then asked for a
// reload when the file's last-write time differs from the one before the
// edit, or from the one the session's last reload read. Changes made while no
// edit of ours is the cause are the session's rule-file watch's to follow.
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
    static QString OpenFailedMessage(const QString& path);

    // The files edited are the session's current rule files.
    TDefinitionEditing(TProcessLauncher& launcher, const TFileAssociations& associations, TMessageBoxes& messages,
                       TSession& session, QObject* parent = nullptr);
    ~TDefinitionEditing() override;

    // The current path of command 50..53 (DefinitionFileInfo::MenuCommand);
    // empty for any other value.
    QString PathFor(int command) const;

    // Opens the command's file in the editor (50..53). While that command's
    // editor runs, a second Edit of it does nothing; the other commands work.
    void Edit(int command);
    bool IsEditing(int command) const;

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
    // A reload has read the files: a change it read is no change for a running edit.
    void RulesReloaded();

    TProcessLauncher& m_launcher;
    const TFileAssociations& m_associations;
    TMessageBoxes& m_messages;
    TSession& m_session;
    QHash<qint64, TRunning> m_running; // by launcher id
};
