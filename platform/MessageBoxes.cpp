/*
 * Builds message texts around a quoted piece of input, shortening a long piece before the
 * quotation marks are added.
 */
#include "MessageBoxes.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(MessagesCategory, "quorvane.messages", QtInfoMsg)

} // namespace

QString QuoteForMessage(const QString& text)
{
    if (text.size() <= MaxQuotedLength)
        return text;
    qsizetype cut = MaxQuotedLength;
    // With a high surrogate at index 199, 199 units stay, so no pair is split.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    qCDebug(MessagesCategory).noquote() << "quoted in full:" << text;
    return text.left(cut) + u'\u2026';
}

QString QuotedMessage(const QString& lead, const QString& quoted, const QString& tail)
{
    QString text;
    if (!lead.isEmpty())
        text = lead + u' ';
    return text + u'"' + QuoteForMessage(quoted) + u'"' + u' ' + tail;
}
