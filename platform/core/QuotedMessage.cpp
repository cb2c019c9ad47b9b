/*
 * Builds message texts around a quoted value, which QuotedMessage first passes through
 * QuoteForMessage to bound its length.
 */
#include "QuotedMessage.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(MessagesCategory, "quorvane.messages", QtInfoMsg)

} // namespace

QString QuoteForMessage(const QString& text)
{
    if (text.size() <= MaxQuotedLength)
        return text;
    qsizetype cut = MaxQuotedLength;
    // With the limit of 200, a high surrogate at index 199 would lose its partner at 200, so 199
    // units are kept.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    qCDebug(MessagesCategory).noquote() << "quoted in full:" << text;
    return text.left(cut) + u'\u2026';
}

QString QuotedMessage(const QString& lead, const QString& quoted, const QString& tail)
{
    // Built in one allocation: a file with many bad lines makes one message per line.
    const QString shown = QuoteForMessage(quoted);
    QString text;
    // The 4 covers two quotes and two blanks.
    text.reserve(lead.size() + shown.size() + tail.size() + 4);
    if (!lead.isEmpty()) {
        text += lead;
        text += u' ';
    }
    text += u'"';
    text += shown;
    text += u"\" ";
    text += tail;
    return text;
}
