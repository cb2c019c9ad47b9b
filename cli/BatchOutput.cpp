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

TBatchOutput::TBatchOutput(std::FILE* out)
    : m_out(out)
    , m_block(std::make_unique<char[]>(BlockSize + Slack))
{
}

// Text from the input as it may be shown or written out: bytes that are not
// UTF-8 become U+FFFD, and so does every control character (U+0000-U+001F,
// U+007F-U+009F: a NUL, a line break, a tab, the escape of a terminal
// sequence), so that no input can garble a terminal or split a record.
QString TBatchOutput::Shown(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = QChar::ReplacementCharacter;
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

char* TBatchOutput::PutInt(char* p, int value)
{
    // Counts lie in 0 .. 510,974. Below 10^8 the eight digits are made at
    // once in the lanes of one word, without a branch on their number: the
    // number split in two 4-digit halves, each half in two 2-digit quarters,
    // each quarter in two digits, dividing by multiplying with a scaled
    // reciprocal. The leading zeros are shifted out, and the digits stored
    // with one 8-byte write.
    if (value < 0 || value >= 100000000)
        return std::to_chars(p, p + 11, value).ptr;
    const auto v = static_cast<std::uint64_t>(value);
    std::uint64_t x = v / 10000 | (v % 10000) << 32;                   // 32-bit lanes, each [0, 9999]
    const std::uint64_t hundreds = (x * 10486 >> 20) & 0x0000007F0000007F; // each lane / 100: exact below 43,699
    x = hundreds | (x - hundreds * 100) << 16;                        // 16-bit lanes, each [0, 99]
    const std::uint64_t tens = (x * 103 >> 10) & 0x000F000F000F000F;   // each lane / 10: exact below 179
    x = tens | (x - tens * 10) << 8;                                  // 8-bit lanes, each [0, 9], the first digit lowest
    const int zeros = x == 0 ? 7 : std::countr_zero(x) / 8;           // leading zeros [0, 7]; 0 keeps one
    x = (x + 0x3030303030303030) >> (8 * zeros);
    if constexpr (std::endian::native == std::endian::big)
        x = __builtin_bswap64(x);
    std::memcpy(p, &x, 8);
    return p + (8 - zeros);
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
