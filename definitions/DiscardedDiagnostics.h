#pragma once

#include "DiagnosticSink.h"

// Drops every problem: for reading rules whose problems were reported when
// they were loaded, or that are only compared.
class TDiscardedDiagnostics : public TDiagnosticSink {
public:
    void Report(const TDiagnostic&) override {}
};
