/*
 * Runs one command line from parsing to exit status, then checks that the output was really
 * written. Help and version are answered before the context is opened.
 */
#include "CountTool.h"

#include "CommandLine.h"
#include "CommandTable.h"
#include "UsageText.h"

#include <cerrno>
#include <cstring>

TCountTool::TCountTool(const TClock& clock, std::FILE* out, std::FILE* err)
    : m_context(clock, out, err)
{
}

int TCountTool::Run(const QStringList& arguments)
{
    const int status = RunCommand(arguments);
    // Whatever the command printed must have reached its reader: a failed
    // write turns any answer into an error (batch and ics say so themselves).
    errno = 0;
    // Buffered output may fail only here. If an earlier write failed but this flush succeeds,
    // errno stays 0 and EIO supplies the message.
    const bool flushed = std::fflush(m_context.Out()) == 0;
    const int error = errno;
    if (flushed && !std::ferror(m_context.Out()))
        return status;
    // Status 2 means the command has already printed its error, so a second message is not added.
    if (status == 2)
        return 2;
    return m_context.Fail(QStringLiteral("出力を書けません: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO))));
}

int TCountTool::RunCommand(const QStringList& arguments)
{
    const TCommandLine line(arguments);
    if (!line.IsValid())
        return m_context.Fail(line.Error());
    const TCommandOptions& options = line.Options();
    if (options.Help) {
        std::fputs(UsageText().toUtf8().constData(), m_context.Out());
        return 0;
    }
    if (options.Version) {
        m_context.Print(QStringLiteral("quorvane-count " QUORVANE_VERSION));
        return 0;
    }
    m_context.Open(options);
    return line.Command()->Run(m_context, options);
}
