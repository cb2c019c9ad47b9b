#include "BatchOutput.h"

#include "BatchLineReader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A cell that a spreadsheet would take for a formula (or, after a tab or a
// CR, for one) starts with "=", "+", "-", "@", a tab or a CR: it gets a
// leading apostrophe, which spreadsheets show as text and do not run.
bool IsFormulaCell(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    // A whole number with its sign ("-5", "+3") is a number to a spreadsheet,
    // as the answered lines write it, not a formula.
    if ((text.front() == '-' || text.front() == '+') && text.size() > 1 &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

} // namespace

constinit const std::array<std::uint32_t, 10000> TBatchOutput::FourDigits = [] {
    std::array<std::uint32_t, 10000> table{};
    for (std::uint32_t n = 0; n < 10000; ++n)
        table[n] = (0x30 + n / 1000) | (0x30 + n / 100 % 10) << 8 | (0x30 + n / 10 % 10) << 16 | (0x30 + n % 10) << 24;
    return table;
}();

TBatchOutput::TBatchOutput(std::FILE* out)
    : m_out(out)
    , m_block(std::make_unique<char[]>(BlockSize + Slack))
{
}

// Text from the input as it may be shown or written out: bytes that are not
// UTF-8 become U+FFFD, and so does every control character (U+0000-U+001F,
// U+007F-U+009F: a NUL, a line break, a tab, the escape of a terminal
// sequence), the line and paragraph separators (U+2028, U+2029) and every
// bidirectional control (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069), so that no input can garble a terminal, split a record or
// show a field's text in another order than it holds.
QString TBatchOutput::Shown(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
            (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QByteArray TBatchOutput::ShownUtf8(std::string_view text)
{
    return Shown(TBatchLineReader::Text(text)).toUtf8();
}

void TBatchOutput::Append(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_used == BlockSize + Slack)
            Flush();
        const std::size_t n = std::min(bytes.size(), BlockSize + Slack - m_used);
        std::memcpy(m_block.get() + m_used, bytes.data(), n);
        m_used += n;
        bytes.remove_prefix(n);
    }
}

void TBatchOutput::AppendLines(std::string_view bytes)
{
    if (bytes.size() < BlockSize / 16) {
        Append(bytes);
        FlushIfFull();
        return;
    }
    Flush();
    if (!m_writeFailed && std::fwrite(bytes.data(), 1, bytes.size(), m_out) != bytes.size())
        m_writeFailed = true;
}

void TBatchOutput::AppendCsvField(std::string_view text)
{
    // The input's text as shown (valid UTF-8, no control characters), a
    // formula made inert; then RFC 4180: a field holding a separator or a
    // quote is quoted, its quotes doubled.
    QByteArray field = ShownUtf8(text);
    if (IsFormulaCell(field))
        field.prepend('\'');
    if (!field.contains(',') && !field.contains('"')) {
        Append(std::string_view(field.constData(), static_cast<std::size_t>(field.size())));
        return;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    Append(quoted);
}

void TBatchOutput::AppendJsonString(std::string_view text)
{
    // As shown: valid UTF-8 without control characters; the escapes below
    // then only ever meet quotes and backslashes.
    const QByteArray utf8 = ShownUtf8(text);
    std::string escaped = "\"";
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            escaped += {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
        } else {
            escaped += c;
        }
    }
    escaped += '"';
    Append(escaped);
}

void TBatchOutput::Flush()
{
    if (m_used != 0 && !m_writeFailed && std::fwrite(m_block.get(), 1, m_used, m_out) != m_used)
        m_writeFailed = true;
    if (!m_writeFailed && std::fflush(m_out) != 0)
        m_writeFailed = true;
    m_used = 0;
}
