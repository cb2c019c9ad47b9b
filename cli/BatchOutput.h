#pragma once

#include "DaySerial.h"

#include <QByteArray>
#include <QString>

#include <array>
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
    // Finished output of many lines: written straight out after what is
    // gathered when it is large, instead of being copied into the block.
    void AppendLines(std::string_view bytes);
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
    // yyyy-mm-dd at p (10 bytes); returns the end. Years of the supported range have four digits.
    static char* PutIsoDate(char* p, const TYmd& ymd)
    {
        p[0] = static_cast<char>('0' + ymd.Year / 1000);
        p[1] = static_cast<char>('0' + ymd.Year / 100 % 10);
        p[2] = static_cast<char>('0' + ymd.Year / 10 % 10);
        p[3] = static_cast<char>('0' + ymd.Year % 10);
        p[4] = '-';
        p[5] = static_cast<char>('0' + ymd.Month / 10);
        p[6] = static_cast<char>('0' + ymd.Month % 10);
        p[7] = '-';
        p[8] = static_cast<char>('0' + ymd.Day / 10);
        p[9] = static_cast<char>('0' + ymd.Day % 10);
        return p + 10;
    }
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
    // (U+0000-U+001F, U+007F-U+009F), line and paragraph separator and
    // bidirectional control (U+202E and its kin), so that no input can garble
    // a terminal, split a record or reorder what a field shows.
    static QString Shown(QString text);
    static QByteArray ShownUtf8(std::string_view text);

private:
    // The four ASCII digits of 0 .. 9999 with their leading zeros, the first
    // in the lowest byte.
    static const std::array<std::uint32_t, 10000> FourDigits;

    std::FILE* m_out;
    std::unique_ptr<char[]> m_block;
    std::size_t m_used = 0;
    bool m_writeFailed = false;
};

inline char* TBatchOutput::PutInt(char* p, int value)
{
    // Counts lie in 0 .. 510,974. Below 10^6 the six digits, leading zeros
    // and all, come from the table (the last four, then the first two), the
    // leading zeros are shifted out and the digits stored with one 8-byte
    // write, without a branch on their number.
    if (value < 0 || value >= 1000000)
        return std::to_chars(p, p + 11, value).ptr;
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint32_t high = v / 10000;       // [0, 99]
    const std::uint32_t low = v - high * 10000; // [0, 9999]
    std::uint64_t x = std::uint64_t{FourDigits[high]} >> 16 | std::uint64_t{FourDigits[low]} << 16; // the first digit lowest
    // The leading zeros: the lanes below the first digit other than 0; the
    // last digit always stays.
    const int zeros = std::countr_zero((x ^ 0x303030303030) | std::uint64_t{1} << 40) / 8; // [0, 5]
    x >>= 8 * zeros;
    if constexpr (std::endian::native == std::endian::big)
        x = __builtin_bswap64(x);
    std::memcpy(p, &x, 8);
    return p + (6 - zeros);
}
