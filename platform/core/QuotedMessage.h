#pragma once

#include <QString>

// The text of a message about a bad line or value: lead, blank, the offending
// text between ASCII double quotes, blank, tail. Without a lead the text begins
// with the quote. The quoted text is shortened as QuoteForMessage does.
QString QuotedMessage(const QString& lead, const QString& quoted, const QString& tail);

// Text to quote in a message: a text of at most MaxQuotedLength characters as
// it is; a longer one cut to its first MaxQuotedLength characters (one less
// when a surrogate pair would be split) followed by "…", so that a box stays
// readable and a terminal is not flooded. The whole text of a shortened quote
// goes to the debug output (category "quorvane.messages", debug level, off
// unless enabled with QT_LOGGING_RULES="quorvane.messages.debug=true").
inline constexpr qsizetype MaxQuotedLength = 200;
QString QuoteForMessage(const QString& text);
