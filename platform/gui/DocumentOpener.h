#pragma once

#include <QString>

#include <memory>

class TGioLibrary;

// What became of a request to open a document.
enum class TOpenOutcome {
    Opened,     // the associated program has started
    NoProgram,  // no program is associated with the file's type
    NotStarted, // there is one, but it could not be started (for a terminal
                // program: no terminal emulator was found)
};

// Opens a document in the program the desktop associates with its type, as
// a double click in a file manager would.
class TDocumentOpener {
public:
    virtual ~TDocumentOpener() = default;
    // Starts the associated program on the file and returns without waiting
    // for it. Callers that need no answer ignore the outcome.
    virtual TOpenOutcome Open(const QString& filePath) = 0;
};

// Asks GIO, the desktop's own association service (shared MIME database,
// mimeapps.list and the installed .desktop files). Works on a plain window
// manager too, where xdg-open finds no program. A terminal program
// (Terminal=true) runs in the terminal emulator GIO finds for it. GIO is
// loaded at the first opening (TGioLibrary); without it there is no program.
class TGioDocumentOpener : public TDocumentOpener {
public:
    TGioDocumentOpener();
    ~TGioDocumentOpener() override;
    TOpenOutcome Open(const QString& filePath) override;

private:
    std::unique_ptr<TGioLibrary> m_gio;
};
