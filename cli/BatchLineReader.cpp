/*
 * Turns input pieces cut at arbitrary points into lines for the sink, so that the cuts do not show
 * in the result. Feed settles the encoding from the first two bytes, then sends UTF-16 through the
 * decoder to FeedBytes and other bytes straight there. FeedBytes does the splitting and keeps the
 * unfinished line between calls. Finish has to come last, as it releases what is still held back.
 */
#include "BatchLineReader.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

TBatchLineReader::TBatchLineReader(TBatchLineSink& sink)
    : m_sink(sink)
{
}

TBatchLineReader::~TBatchLineReader() = default;

QString TBatchLineReader::Text(std::string_view text)
{
    if (!text.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // ConvertInitialBom keeps the leading mark as a character of the result.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

void TBatchLineReader::Feed(std::string_view piece)
{
    if (m_encoding == TInputEncoding::Unknown) {
        // A byte-order mark of UTF-16 takes two bytes; the first piece may be shorter.
        m_head.append(piece);
        if (m_head.size() < 2)
            return;
        if (m_head.starts_with("\xFF\xFE"))
            m_encoding = TInputEncoding::Utf16LE;
        else if (m_head.starts_with("\xFE\xFF"))
            m_encoding = TInputEncoding::Utf16BE;
        else
            m_encoding = TInputEncoding::EightBit;
        // One decoder serves the whole input. Feed cuts the mark off itself, so the flag is needed
        // to keep a second U+FEFF right behind it.
        if (m_encoding != TInputEncoding::EightBit)
            m_utf16 = std::make_unique<QStringDecoder>(
                m_encoding == TInputEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                QStringDecoder::Flag::ConvertInitialBom);
        const std::string head = std::move(m_head);
        m_head.clear();
        if (m_utf16)
            FeedUtf16(head.substr(2)); // the mark itself is no text
        else
            FeedBytes(head);
        return;
    }
    if (m_utf16)
        FeedUtf16(piece);
    else
        FeedBytes(piece);
}

void TBatchLineReader::FeedUtf16(std::string_view piece)
{
    const QString text = (*m_utf16)(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    const QByteArray utf8 = text.toUtf8();
    FeedBytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void TBatchLineReader::FeedBytes(std::string_view piece)
{
    while (!piece.empty() && !m_stopped) {
        // Checked here because CR and LF may come in different pieces: "a\r" then "\nb" gives "a"
        // and "b" with no blank line between.
        if (m_afterCr) {
            m_afterCr = false;
            if (piece.front() == '\n') {
                piece.remove_prefix(1);
                continue;
            }
        }
        // The sink's bulk path needs the start of a line; with a carry, the piece begins in the
        // middle of one.
        if (m_carry.empty() && !m_carryTooLong) {
            piece.remove_prefix(m_sink.Lines(piece));
            if (piece.empty())
                return;
        }
        // The line ends at the first LF or CR.
        const void* lf = std::memchr(piece.data(), '\n', piece.size());
        std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - piece.data()) : piece.size();
        // Searching only before the LF lets the earlier break win: "a\rb\n" ends at 1.
        const void* cr = std::memchr(piece.data(), '\r', end);
        if (cr)
            end = static_cast<std::size_t>(static_cast<const char*>(cr) - piece.data());
        const bool found = end < piece.size();
        if (!found || !m_carry.empty() || m_carryTooLong) {
            // Part of a line that began in an earlier piece or goes on in a later one.
            const std::size_t room = MaxLineLength + 1 - m_carry.size(); // one more byte shows "too long"
            m_carry.append(piece.substr(0, std::min(end, room)));
            // Counts dropped bytes too, since m_carry stops growing at 4097 and could not show the
            // limit being passed.
            m_unendedBytes += end;
            if (m_carry.size() > MaxLineLength && !m_carryTooLong) {
                // Longer than any line can be: an error at once, not when
                // (or whether) its end comes.
                m_carryTooLong = true;
                m_carry.resize(MaxLineLength + 1);
                m_sink.Line(m_carry);
            }
            if (!found) {
                m_stopped = m_unendedBytes > MaxUnendedBytes;
                return;
            }
            // A line that is too long was handed on when it passed the limit; a second call would
            // report it twice.
            if (!m_carryTooLong)
                m_sink.Line(m_carry);
            m_carry.clear();
            m_carryTooLong = false;
            m_unendedBytes = 0;
        } else {
            m_sink.Line(piece.substr(0, end));
        }
        m_afterCr = piece[end] == '\r';
        piece.remove_prefix(end + 1);
    }
}

void TBatchLineReader::Finish()
{
    // An input of a single byte is still in m_head; "x" moves to m_carry here and is handed on
    // below.
    if (m_encoding == TInputEncoding::Unknown && !m_head.empty()) {
        m_encoding = TInputEncoding::EightBit;
        const std::string head = std::move(m_head);
        m_head.clear();
        FeedBytes(head);
    }
    if (!m_carry.empty() && !m_carryTooLong && !m_stopped)
        m_sink.Line(m_carry);
    m_carry.clear();
    m_carryTooLong = false;
}
