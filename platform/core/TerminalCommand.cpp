/*
 * Wraps a command in the first terminal emulator that the supplied finder locates;
 * FindProgramOnPath is the finder for real use.
 */
#include "TerminalCommand.h"

#include <QStandardPaths>

QStringList InTerminal(const QStringList& argv, const TProgramFinder& find)
{
    if (argv.isEmpty())
        return {};
    const struct {
        const char* Name;
        const char* ExecuteArgument; // the words after it are the program's argv
    } kTerminals[] = {
        {"gnome-terminal", "--"}, {"mate-terminal", "-x"}, {"xfce4-terminal", "-x"},
        {"tilix", "-e"},          {"konsole", "-e"},       {"nxterm", "-e"},
        {"color-xterm", "-e"},    {"rxvt", "-e"},          {"dtterm", "-e"},
        {"xterm", "-e"},          {"x-terminal-emulator", "-e"},
    };
    // Table order is the preference: the first hit wins and later names are not looked up.
    for (const auto& terminal : kTerminals) {
        const QString path = find(QString::fromLatin1(terminal.Name));
        // With only xterm found at /usr/bin/xterm, {"top", "-d"} becomes {"/usr/bin/xterm", "-e",
        // "top", "-d"}.
        if (!path.isEmpty())
            return QStringList{path, QString::fromLatin1(terminal.ExecuteArgument)} + argv;
    }
    return {};
}

QString FindProgramOnPath(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}
