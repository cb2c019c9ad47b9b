#pragma once

#include "DiagnosticSink.h"
#include "MessageBoxes.h"
#include "QtPrinters.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

// Records every message box with its kind and returns scripted answers (Ok
// when the script is empty). Problems reported to it as a diagnostics sink are
// recorded as the window shows them: a box of their kind.
class TRecordedMessageBoxes : public TMessageBoxes, public TDiagnosticSink {
public:
    struct TShown {
        TMessageKind Kind;
        QString Text;
        const QWidget* Over = nullptr; // the window the box was asked over (ForWindow); null: the program's
        // What the box said; where it stood is asked apart.
        bool operator==(const TShown& other) const { return Kind == other.Kind && Text == other.Text; }
    };

    TMessageAnswer Show(TMessageKind kind, const QString& text, TMessageButtons) override
    {
        Shown.append({kind, text, m_over});
        return Answers.isEmpty() ? TMessageAnswer::Ok : Answers.takeFirst();
    }

    // Boxes asked for over window: recorded here with the window (TShown::Over).
    std::unique_ptr<TMessageBoxes> ForWindow(QWidget* window) override
    {
        return std::make_unique<TOver>(*this, window);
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

private:
    class TOver : public TMessageBoxes {
    public:
        TOver(TRecordedMessageBoxes& to, QWidget* window)
            : m_to(to)
            , m_window(window)
        {
        }
        TMessageAnswer Show(TMessageKind kind, const QString& text, TMessageButtons buttons) override
        {
            m_to.m_over = m_window;
            const TMessageAnswer answer = m_to.Show(kind, text, buttons);
            m_to.m_over = nullptr;
            return answer;
        }

    private:
        TRecordedMessageBoxes& m_to;
        QWidget* m_window;
    };
    const QWidget* m_over = nullptr;
};
