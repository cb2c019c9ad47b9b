#pragma once

#include <QString>

enum class TMessageKind { Error, Warning, Information, Confirmation };
enum class TMessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMessageAnswer { Ok, Cancel, Yes, No };

// Modal message boxes: the windows and the dialogs' flows ask and tell the
// user through this interface; the program shows real boxes one by one and
// tests record them with scripted answers. Parsers report to a
// TDiagnosticSink (DiagnosticSink.h), which the program shows as message
// boxes (TMessageBoxDiagnostics) and the command-line tool prints.
class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;
    virtual TMessageAnswer Show(TMessageKind kind, const QString& text,
                                TMessageButtons buttons = TMessageButtons::Ok) = 0;

    TMessageAnswer Error(const QString& text) { return Show(TMessageKind::Error, text); }
    TMessageAnswer Warning(const QString& text) { return Show(TMessageKind::Warning, text); }
};
