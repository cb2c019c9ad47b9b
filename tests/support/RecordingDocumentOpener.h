#pragma once

#include "DocumentOpener.h"

#include <QStringList>

// Records every file it is asked to open and answers as told (Outcome, the
// program started unless set otherwise); starts nothing.
class TRecordingDocumentOpener : public TDocumentOpener {
public:
    TOpenOutcome Open(const QString& filePath) override
    {
        Opened.append(filePath);
        return Outcome;
    }
    QStringList Opened;
    TOpenOutcome Outcome = TOpenOutcome::Opened;
};
