#pragma once

#include <QString>

enum class TMessageKind { Error, Warning, Information, Confirmation };
enum class TMessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMessageAnswer { Ok, Cancel, Yes, No };

// Modal message boxes. Parsers and windows report through this interface; the
// program shows real boxes one by one, the command-line tool prints the texts
// and tests record them with scripted answers.
class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;
    virtual TMessageAnswer Show(TMessageKind kind, const QString& text,
                                TMessageButtons buttons = TMessageButtons::Ok) = 0;

    TMessageAnswer Error(const QString& text) { return Show(TMessageKind::Error, text); }
    TMessageAnswer Warning(const QString& text) { return Show(TMessageKind::Warning, text); }
};
