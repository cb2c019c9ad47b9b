#pragma once

#include "DocumentOpener.h"

#include <QStringList>

// Records every file it is asked to open and answers as told (a program was
// found unless IsAssociated is false); starts nothing.
class TRecordingDocumentOpener : public TDocumentOpener {
public:
    bool Open(const QString& filePath) override
    {
        Opened.append(filePath);
        return IsAssociated;
    }
    QStringList Opened;
    bool IsAssociated = true;
};
