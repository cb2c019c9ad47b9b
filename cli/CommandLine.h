#pragma once

#include "CommandOptions.h"

#include <QString>
#include <QStringList>

struct TCommandInfo;

// quorvane-count's arguments read as GNU tools read theirs, against the
// tables of CommandTable.h: options anywhere on the line, "--" ends them,
// "--input=FILE" as well as "--input FILE", short options ("-h", "-q", also
// together: "-qh"); "-" alone and a negative number ("-3") are arguments.
// Then the command's checks: its number of arguments, the options it takes
// and the pairs it refuses together.
class TCommandLine {
public:
    explicit TCommandLine(const QStringList& arguments);

    // False with Error() set when the line is wrong usage. --help and
    // --version end the reading where they stand: the rest is not checked.
    bool IsValid() const { return m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    const TCommandOptions& Options() const { return m_options; }
    // The command to run; null when the line asks for --help or --version.
    const TCommandInfo* Command() const { return m_command; }

private:
    bool Read(const QStringList& arguments);
    bool Check();

    TCommandOptions m_options;
    const TCommandInfo* m_command = nullptr;
    QString m_error;
};
