#pragma once

#include "MessageBoxes.h"
#include "QtPrinters.h"

#include <QList>
#include <QString>

#include <utility>

// Records every message box with its kind and returns scripted answers (Ok
// when the script is empty).
class TRecordedMessageBoxes : public TMessageBoxes {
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
