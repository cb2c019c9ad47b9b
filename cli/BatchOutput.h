#pragma once

#include <QByteArray>
#include <QString>

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

// The output of batch: lines gathered in blocks of a mebibyte and written
// out block by block, the text of the input made safe to show (valid UTF-8,
// no control characters) and to open in a spreadsheet.
class TBatchOutput {
public:
    static constexpr std::size_t BlockSize = std::size_t{1} << 20;
    static constexpr std::size_t Slack = 256; // room for one line of counts past a full block

    explicit TBatchOutput(std::FILE* out);

    void Append(std::string_view bytes);
    // Room for n more bytes (n at most Slack); Commit takes them up to end.
    char* Reserve(std::size_t n)
    {
        if (m_used + n > BlockSize + Slack)
            Flush();
        return m_block.get() + m_used;
    }
    void Commit(const char* end) { m_used = static_cast<std::size_t>(end - m_block.get()); }
    // Writes a number's digits at p, which needs room for 11 bytes (digits
    // are written past the end and left there); returns the end.
    static char* PutInt(char* p, int value);
    // A CSV field of the input's text: a formula made inert, quoted as RFC 4180 asks.
    void AppendCsvField(std::string_view text);
    // A JSON string of the input's text.
    void AppendJsonString(std::string_view text);
    // Writes the block out once it is full.
    void FlushIfFull()
    {
        if (m_used >= BlockSize)
            Flush();
    }
    void Flush();
    // The output could not be written (the stream reports the cause in errno).
    bool WriteFailed() const { return m_writeFailed; }

    // Text from the input as it may be shown or written out: bytes that are
    // not UTF-8 become U+FFFD, and so does every control character
    // (U+0000-U+001F, U+007F-U+009F), so that no input can garble a terminal
    // or split a record.
    static QString Shown(QString text);
    static QByteArray ShownUtf8(std::string_view text);

private:
    std::FILE* m_out;
    std::unique_ptr<char[]> m_block;
    std::size_t m_used = 0;
    bool m_writeFailed = false;
};

inline char* TBatchOutput::PutInt(char* p, int value)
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
