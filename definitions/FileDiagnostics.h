#pragma once

#include "DiagnosticSink.h"

#include <utility>

// Passes every problem on to a target sink, naming the file it is in where the
// reporter left the file empty.
class TFileDiagnostics : public TDiagnosticSink {
public:
    TFileDiagnostics(TDiagnosticSink& target, QString file)
        : m_target(target)
        , m_file(std::move(file))
    {
    }
    void Report(const TDiagnostic& diagnostic) override
    {
        if (!diagnostic.File.isEmpty()) {
            m_target.Report(diagnostic);
            return;
        }
        TDiagnostic named = diagnostic;
        named.File = m_file;
        m_target.Report(named);
    }

private:
    TDiagnosticSink& m_target;
    QString m_file;
};
