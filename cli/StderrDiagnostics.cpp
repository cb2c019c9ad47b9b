#include "StderrDiagnostics.h"

#include "CommandText.h"

#include <QDir>

void TStderrDiagnostics::Report(const TDiagnostic& diagnostic)
{
    ++m_count;
    if (m_muted)
        return;
    // A file of many equal bad lines gives the same message many times: it is
    // built once.
    if (diagnostic.Text != m_lastText || diagnostic.File != m_lastFile) {
        const QString line = OneLine(diagnostic.Text);
        m_lastText = diagnostic.Text;
        m_lastFile = diagnostic.File;
        m_lastBytes = (QDir::toNativeSeparators(diagnostic.File) + QStringLiteral(": ") + line + u'\n').toUtf8();
    }
    m_pending += m_lastBytes;
    if (m_pending.size() >= (1 << 16))
        Flush();
}

void TStderrDiagnostics::Flush()
{
    if (m_pending.isEmpty())
        return;
    std::fwrite(m_pending.constData(), 1, static_cast<size_t>(m_pending.size()), m_err);
    std::fflush(m_err);
    m_pending.clear();
}
