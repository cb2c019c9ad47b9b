#pragma once

#include "DiagnosticSink.h"

#include <QList>
#include <QString>
#include <QStringList>

// Records every problem reported, with its kind, text and file, in the order
// reported.
class TRecordingDiagnostics : public TDiagnosticSink {
public:
    void Report(const TDiagnostic& diagnostic) override { Reported.append(diagnostic); }

    QStringList Texts() const
    {
        QStringList texts;
        for (const TDiagnostic& d : Reported)
            texts.append(d.Text);
        return texts;
    }
    // The file of each problem, in the same order.
    QStringList Files() const
    {
        QStringList files;
        for (const TDiagnostic& d : Reported)
            files.append(d.File);
        return files;
    }

    QList<TDiagnostic> Reported;
};
