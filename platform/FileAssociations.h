#pragma once

#include <QString>
#include <QStringList>

// The desktop's file-type associations.
class TFileAssociations {
public:
    virtual ~TFileAssociations() = default;
    // The program the desktop opens the file with by default; empty when there is none.
    virtual QString DefaultApplicationFor(const QString& filePath) const = 0;
    // The argv that opens the file in that program: the program first, then
    // its arguments with the file as one whole argument in the place the
    // program asks for it. Empty when there is no program. This default puts
    // the file after DefaultApplicationFor's program.
    virtual QStringList DefaultCommandFor(const QString& filePath) const;
};

// Asks GIO (the desktop's MIME database and default applications).
class TGioFileAssociations : public TFileAssociations {
public:
    QString DefaultApplicationFor(const QString& filePath) const override;
    // From the application's desktop entry: its Exec line split into words as
    // desktop entries are, %f/%F replaced by the path, %u/%U by its file: URL,
    // the other field codes dropped; the path appended when the line names no
    // place for it. A terminal program (Terminal=true) runs inside the
    // system's terminal emulator.
    QStringList DefaultCommandFor(const QString& filePath) const override;
};

// Replaces the field codes of one parsed Exec line (a list of words) as the
// desktop entry format defines them; `name` fills %c, `entryPath` fills %k.
// Exposed for tests.
QStringList ExpandExecWords(const QStringList& words, const QString& filePath, const QString& name = QString(),
                            const QString& entryPath = QString());
