/*
 * Turns each diagnostic into one message box; any kind but Warning appears as an error.
 */
#include "MessageBoxDiagnostics.h"

#include "MessageBoxes.h"

void TMessageBoxDiagnostics::Report(const TDiagnostic& diagnostic)
{
    m_messages.Show(diagnostic.Kind == TDiagnosticKind::Warning ? TMessageKind::Warning : TMessageKind::Error,
                    diagnostic.Text);
}
