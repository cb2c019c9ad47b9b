#pragma once

#include "DiagnosticSink.h"
#include "MessageBoxes.h"
#include "QtPrinters.h"

#include <QList>
#include <QString>

#include <utility>

// Records every message box with its kind and returns scripted answers (Ok
// when the script is empty). Problems reported to it as a diagnostics sink are
// recorded as the window shows them: a box of their kind.
class TRecordedMessageBoxes : public TMessageBoxes, public TDiagnosticSink {
public:
    struct TShown {
        TMessageKind Kind;
        QString Text;
        bool operator==(const TShown&) const = default;
    };

    TMessageAnswer Show(TMessageKind kind, const QString& text, TMessageButtons) override
    {
        Shown.append({kind, text});
        return Answers.isEmpty() ? TMessageAnswer::Ok : Answers.takeFirst();
    }

    void Report(const TDiagnostic& diagnostic) override
    {
        Shown.append({diagnostic.Kind == TDiagnosticKind::Warning ? TMessageKind::Warning : TMessageKind::Error,
                      diagnostic.Text});
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& s : Shown)
            texts.append(s.Text);
        return texts;
    }

    QList<TShown> Shown;
    QList<TMessageAnswer> Answers;
};
