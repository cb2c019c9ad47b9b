#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TGioLibrary;

// The desktop's file-type associations.
class TFileAssociations {
public:
    virtual ~TFileAssociations() = default;
    // The program the desktop opens the file with by default; empty when there is none.
    virtual QString DefaultApplicationFor(const QString& filePath) const = 0;
    // The argv that opens the file in that program: the program first, then
    // its arguments with the file as one whole argument in the place the
    // program asks for it, always as an absolute path (a relative one such as
    // "-n.TXT" or "+!cmd" would read as an option). Empty when there is no
    // program. This default puts the file after DefaultApplicationFor's program.
    virtual QStringList DefaultCommandFor(const QString& filePath) const;
    // The name of that program when it runs in a terminal (Terminal=true)
    // and no terminal emulator was found, the reason DefaultCommandFor is
    // empty then; empty otherwise. This default: empty.
    virtual QString TerminalProgramWithoutTerminal(const QString& filePath) const;
    // Why DefaultCommandFor gives nothing although there is a program (its
    // desktop entry would run the path as shell code: ExpandExecLine), as a
    // message for the user; empty otherwise.
    virtual QString CommandRefusal(const QString&) const { return {}; }
};

// Asks GIO (the desktop's MIME database and default applications), loaded
// at the first question (TGioLibrary); without GIO there is no program.
class TGioFileAssociations : public TFileAssociations {
public:
    TGioFileAssociations();
    ~TGioFileAssociations() override;
    QString DefaultApplicationFor(const QString& filePath) const override;
    // From the application's desktop entry: its Exec line with the field
    // codes expanded as GLib's own launcher expands them (ExpandExecLine),
    // split into words as desktop entries are. A terminal program
    // (Terminal=true) runs inside a terminal emulator found as GIO finds one
    // (InTerminal); empty when there is none.
    QStringList DefaultCommandFor(const QString& filePath) const override;
    QString TerminalProgramWithoutTerminal(const QString& filePath) const override;
    QString CommandRefusal(const QString& filePath) const override;

private:
    QStringList CommandFor(const QString& filePath, QString* refusal) const;
    std::unique_ptr<TGioLibrary> m_gio;
};

// The argv of an Exec line of a desktop entry for one file, as GLib's launcher
// (g_app_info_launch) builds it: each field code in the line is replaced by
// its value quoted for the shell (g_shell_quote), %f/%F by the file's
// absolute path, %u/%U by its file: URL, %c by name, %k by entryPath, %% by
// "%", the other codes by nothing; the path is appended when the line names
// no place for it; then the line is split into words (g_shell_parse_argv).
// So a path inside a word such as sh -c "vim %f" reaches the shell quoted,
// and never runs as commands. Empty when the line cannot be split, and when
// the line runs a shell (sh -c, bash -c, ...) whose script would hold the
// path unquoted (the entry put the field code inside the shell's own single
// quotes, against the desktop-entry rules) while the path holds shell
// syntax: refusal then says why, naming the path, the line and the characters.
QStringList ExpandExecLine(const QString& exec, const QString& filePath, const QString& name = QString(),
                           const QString& entryPath = QString(), QString* refusal = nullptr);
