#pragma once

#include "DiagnosticSink.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

// The problems found in the definition files, one line each on the error
// stream, "<path>: <text>". They are written in blocks, and all of them when
// Flush is called (after each load, and at the end): a file of a million bad
// lines costs a few hundred writes, not a million.
class TStderrDiagnostics : public TDiagnosticSink {
public:
    explicit TStderrDiagnostics(std::FILE* err)
        : m_err(err)
    {
    }
    ~TStderrDiagnostics() override { Flush(); }
    TStderrDiagnostics(const TStderrDiagnostics&) = delete;
    TStderrDiagnostics& operator=(const TStderrDiagnostics&) = delete;

    void Report(const TDiagnostic& diagnostic) override;
    void Flush();
    // From now on problems are counted and not written: files read again
    // after their problems were written once.
    void Mute() { Flush(); m_muted = true; }
    // How many problems were reported.
    int Count() const { return m_count; }

private:
    std::FILE* m_err;
    int m_count = 0;
    bool m_muted = false;
    QByteArray m_pending;
    QString m_lastText;
    QString m_lastFile;
    QByteArray m_lastBytes;
};
