#pragma once

#include <QList>
#include <QString>

#include <optional>

// One entry of a file dialog's type list: the caption the user sees and the
// name patterns it shows, separated by blanks ("*.txt").
struct TFileFilter {
    QString Caption;
    QString Patterns;
};

// What a file-open dialog is asked to show.
struct TOpenFileRequest {
    QString Title;
    QString Folder;   // the folder it starts in; empty: the dialog's own choice
    QString FileName; // preset name, without folder
    QList<TFileFilter> Filters; // the first is selected
};

// Modal file dialogs. The program shows the desktop's dialog; tests script
// the answers and record what was asked.
class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // The full path the user picked (the file need not exist), or nothing
    // when the dialog was cancelled.
    virtual std::optional<QString> OpenFileName(const TOpenFileRequest& request) = 0;
    // A file-save dialog: the full path the user chose to write (an existing
    // file only after the dialog's own question whether to replace it), or
    // nothing when cancelled. The name gets the first pattern's extension
    // when the user typed none.
    virtual std::optional<QString> SaveFileName(const TOpenFileRequest& request) = 0;
};
