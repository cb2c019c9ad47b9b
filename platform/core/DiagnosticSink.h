#pragma once

#include <QString>

enum class TDiagnosticKind { Error, Warning };

// One problem found in a definition file, with its exact text for the user.
struct TDiagnostic {
    TDiagnosticKind Kind = TDiagnosticKind::Error;
    QString Text;
    // The file the problem is in; empty where the reporter does not know it.
    // Line numbers are not given: the parsers see cleaned lines, with runs of
    // equal lines read once.
    QString File;
};

// Where the parsers report the problems they find, in the order found. The
// window shows each in a message box, the command-line tool prints it, tests
// record it. A report asks nothing back: parsing goes on after it.
class TDiagnosticSink {
public:
    virtual ~TDiagnosticSink() = default;
    virtual void Report(const TDiagnostic& diagnostic) = 0;

    void Error(const QString& text) { Report({TDiagnosticKind::Error, text, {}}); }
    void Warning(const QString& text) { Report({TDiagnosticKind::Warning, text, {}}); }
};
