#pragma once

#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Receives the lines of batch input one by one, in order.
class TBatchLineSink {
public:
    virtual ~TBatchLineSink() = default;
    // One line without its line break, as UTF-8 or CP932 bytes; a line
    // longer than TBatchLineReader::MaxLineLength is cut to one byte more
    // and handed on as soon as it passes that length (the rest of it, up to
    // its line break, is dropped).
    virtual void Line(std::string_view line) = 0;
    // Takes whole lines from the start of bytes at once, where the sink can
    // answer them faster than one by one: returns how many bytes it took
    // (0: none), each line with its whole line break: an LF, a CR LF, or a CR
    // followed by a byte other than LF (that byte not taken). bytes begins a
    // line and holds UTF-8 or CP932 bytes.
    virtual std::size_t Lines(std::string_view) { return 0; }
};

// Splits batch input, fed in pieces of any size, into lines. Lines end at
// CR LF, LF or a CR alone. A byte-order mark of UTF-16 (LE or BE) makes the
// input UTF-16, handed on as UTF-8; otherwise the bytes are handed on as
// they are (UTF-8, with a mark of its own, or CP932). Only the unfinished
// line is carried between pieces.
class TBatchLineReader {
public:
    // Lines longer than this many bytes are cut (their sink sees one byte more).
    static constexpr std::size_t MaxLineLength = 4096;
    // After this many bytes of one line without a line break (/dev/zero, a
    // binary file) the input is no batch input: reading stops (Stopped()).
    static constexpr std::size_t MaxUnendedBytes = std::size_t{1} << 20;

    explicit TBatchLineReader(TBatchLineSink& sink);
    ~TBatchLineReader();

    // The next piece of the input; lines may be split anywhere between pieces.
    void Feed(std::string_view piece);
    // The end of the input: hands on a last line without a line break.
    void Finish();
    // The text of a line's UTF-8 bytes. A U+FEFF at the start is a character
    // of the text (a name in Day.TXT may begin with one), where
    // QString::fromUtf8 would drop it as a byte-order mark; the input's own
    // mark is taken off before.
    static QString Text(std::string_view utf8);
    // Whether the input is UTF-16 (its mark is gone: a U+FEFF that begins it is text).
    bool IsUtf16() const { return m_utf16 != nullptr; }
    // Feed after the input's encoding is known: UTF-8 or CP932 bytes.
    void FeedBytes(std::string_view piece);
    // A line went on for more than MaxUnendedBytes without a line break: the
    // rest of the input is ignored, and the caller stops reading it.
    bool Stopped() const { return m_stopped; }

private:
    // Feeds text decoded from UTF-16 as UTF-8 bytes.
    void FeedUtf16(std::string_view piece);

    TBatchLineSink& m_sink;
    enum class TInputEncoding { Unknown, EightBit, Utf16LE, Utf16BE };
    TInputEncoding m_encoding = TInputEncoding::Unknown;
    std::string m_head;             // the first bytes, until they show a byte-order mark or none
    std::unique_ptr<QStringDecoder> m_utf16; // carries a unit or a surrogate cut between pieces
    bool m_afterCr = false;         // the last line ended at a CR: an LF right after it belongs to it
    std::string m_carry;            // the unfinished line, at most MaxLineLength + 1 bytes
    bool m_carryTooLong = false;    // the unfinished line passed MaxLineLength (and was handed on)
    std::size_t m_unendedBytes = 0; // bytes of the unfinished line so far
    bool m_stopped = false;         // see Stopped()
};
