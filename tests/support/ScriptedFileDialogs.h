#pragma once

#include "FileDialogs.h"

#include <QList>

#include <optional>

// Records every file dialog asked for and answers from a script (cancelled
// when the script is empty).
class TScriptedFileDialogs : public TFileDialogs {
public:
    std::optional<QString> OpenFileName(const TOpenFileRequest& request) override
    {
        Asked.append(request);
        return Answers.isEmpty() ? std::nullopt : Answers.takeFirst();
    }

    std::optional<QString> SaveFileName(const TOpenFileRequest& request) override
    {
        AskedToSave.append(request);
        return Answers.isEmpty() ? std::nullopt : Answers.takeFirst();
    }

    QList<TOpenFileRequest> Asked;
    QList<TOpenFileRequest> AskedToSave;
    QList<std::optional<QString>> Answers;
};
