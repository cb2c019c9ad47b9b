#pragma once

#include "DiagnosticSink.h"
#include "MessageBoxes.h"

// Counts the messages and shows nothing (for benchmarks).
class TSilentMessageBoxes : public TMessageBoxes, public TDiagnosticSink {
public:
    void Report(const TDiagnostic&) override { ++Count; }
    TMessageAnswer Show(TMessageKind, const QString&, TMessageButtons) override
    {
        ++Count;
        return TMessageAnswer::Ok;
    }
    int Count = 0;
};
