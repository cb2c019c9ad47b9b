#pragma once

#include <QString>

#include <memory>

class QWidget;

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

    // The boxes of another window of the program (the year calendar): shown
    // over window, centred on it, leaving it in front. These boxes show them:
    // the result forwards to them and must not outlive them. Real boxes
    // (TQtMessageBoxes) take window as their parent.
    virtual std::unique_ptr<TMessageBoxes> ForWindow(QWidget* window);

    TMessageAnswer Error(const QString& text) { return Show(TMessageKind::Error, text); }
    TMessageAnswer Warning(const QString& text) { return Show(TMessageKind::Warning, text); }
};
