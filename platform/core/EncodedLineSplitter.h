#pragma once

#include "TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

// Splits an 8-bit encoded body (UTF-8 or CP932), fed in pieces of any size,
// into lines and decodes them one by one. A line break byte is never part of
// a multi-byte character in either encoding, so a line decodes alone as it
// does within the whole text. Each line is decoded together with the break
// byte after it (a virtual LF after the last line), which makes a character
// cut off by the break decode the same everywhere; the break is then
// dropped. Only the unfinished last line of a piece is copied and kept.
class TEncodedLineSplitter {
public:
    TEncodedLineSplitter(QStringDecoder& decoder, TTextLineSink& sink)
        : m_decoder(decoder)
        , m_sink(sink)
    {
    }

    void Feed(QByteArrayView piece)
    {
        const char* const data = piece.data();
        const qsizetype n = piece.size();
        qsizetype p = 0;
        if (m_skipLf && n > 0) {
            m_skipLf = false;
            if (data[0] == '\n')
                p = 1;
        }
        qsizetype start = p;
        // The next CR and the next LF at or after p (n: none), each searched
        // with memchr only once p has passed it: the piece is scanned once for
        // each byte value, whatever mix of breaks it holds.
        qsizetype nextCr = -1;
        qsizetype nextLf = -1;
        for (;;) {
            if (nextCr < p)
                nextCr = Find(data, p, n, '\r');
            if (nextLf < p)
                nextLf = Find(data, p, n, '\n');
            p = std::min(nextCr, nextLf);
            if (p == n)
                break;
            if (m_carry.isEmpty()) {
                Emit(piece.sliced(start, p - start + 1));
            } else {
                Keep(piece.sliced(start, p - start + 1));
                EmitCarry();
            }
            if (data[p] == '\r') {
                if (p + 1 == n)
                    m_skipLf = true; // a CR LF split between pieces
                else if (data[p + 1] == '\n')
                    ++p;
            }
            start = ++p;
        }
        Keep(piece.sliced(start, n - start));
    }

    // The last line, when the body does not end with a line break.
    void Finish()
    {
        if (m_carry.isEmpty())
            return;
        m_carry.append('\n');
        EmitCarry();
    }

private:
    // The first c in data[from, n), or n.
    static qsizetype Find(const char* data, qsizetype from, qsizetype n, char c)
    {
        if (from >= n)
            return n;
        const void* found = std::memchr(data + from, c, static_cast<std::size_t>(n - from));
        return found ? static_cast<const char*>(found) - data : n;
    }

    // Appends to the unfinished line, growing it by half at least, so that a
    // line of many pieces is copied a few times, not once per piece.
    void Keep(QByteArrayView bytes)
    {
        const qsizetype needed = m_carry.size() + bytes.size();
        if (needed > m_carry.capacity())
            m_carry.reserve(std::max(needed, m_carry.capacity() + m_carry.capacity() / 2));
        m_carry.append(bytes);
    }

    // One line followed by its break byte.
    void Emit(QByteArrayView lineAndBreak)
    {
        if (IsRepeat(lineAndBreak.chopped(1))) {
            m_sink.RepeatedLine();
            return;
        }
        Remember(lineAndBreak.chopped(1));
        QString text = m_decoder(lineAndBreak);
        text.chop(1);
        m_sink.Line(text);
    }

    // The unfinished line, now finished with its break byte: its bytes are
    // let go before the sink sees the text, so that a long line is not held
    // twice.
    void EmitCarry()
    {
        const QByteArrayView line = QByteArrayView(m_carry).chopped(1);
        if (IsRepeat(line)) {
            m_carry.clear();
            m_sink.RepeatedLine();
            return;
        }
        Remember(line);
        QString text = m_decoder(m_carry);
        text.chop(1);
        m_carry.clear();
        m_sink.Line(text);
    }

    bool IsRepeat(QByteArrayView line) const
    {
        return m_hasPrevious && line.size() == m_previous.size()
               && std::memcmp(line.data(), m_previous.constData(), static_cast<std::size_t>(line.size())) == 0;
    }

    // Keeps the bytes of a decoded line for IsRepeat; a line longer than a
    // few kilobytes is not kept (repeated, it is decoded again).
    void Remember(QByteArrayView line)
    {
        m_hasPrevious = line.size() <= kMaxRemembered;
        if (!m_hasPrevious) {
            m_previous.clear();
            return;
        }
        m_previous.resize(line.size());
        if (!line.isEmpty())
            std::memcpy(m_previous.data(), line.data(), static_cast<std::size_t>(line.size()));
    }

    static constexpr qsizetype kMaxRemembered = 4096;
    QStringDecoder& m_decoder;
    TTextLineSink& m_sink;
    QByteArray m_carry;    // the unfinished line of the pieces so far
    QByteArray m_previous; // the bytes of the last line decoded
    bool m_hasPrevious = false;
    bool m_skipLf = false;
};
