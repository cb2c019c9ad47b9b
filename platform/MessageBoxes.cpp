#include "MessageBoxes.h"

QString QuotedMessage(const QString& lead, const QString& quoted, const QString& tail)
{
    QString text;
    if (!lead.isEmpty())
        text = lead + u' ';
    return text + u'"' + quoted + u'"' + u' ' + tail;
}
