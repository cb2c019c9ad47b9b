#pragma once

#include "DiagnosticSink.h"

class TMessageBoxes;

// Shows every problem in a file as a message box of its kind with an OK
// button, one after another, as the window reports them.
class TMessageBoxDiagnostics : public TDiagnosticSink {
public:
    explicit TMessageBoxDiagnostics(TMessageBoxes& messages)
        : m_messages(messages)
    {
    }
    void Report(const TDiagnostic& diagnostic) override;

private:
    TMessageBoxes& m_messages;
};
