#pragma once

#include <QString>

// Opens a document in the program the desktop associates with its type, as
// a double click in a file manager would.
class TDocumentOpener {
public:
    virtual ~TDocumentOpener() = default;
    // Starts the associated program on the file and returns without waiting
    // for it. False when no program is associated with the file's type or the
    // program could not be started; callers that need no answer ignore it.
    virtual bool Open(const QString& filePath) = 0;
};

// Asks GIO, the desktop's own association service (shared MIME database,
// mimeapps.list and the installed .desktop files). Works on a plain window
// manager too, where xdg-open finds no program.
class TGioDocumentOpener : public TDocumentOpener {
public:
    bool Open(const QString& filePath) override;
};
