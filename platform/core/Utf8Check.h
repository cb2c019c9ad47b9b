#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringDecoder>

// Tells whether a byte stream, fed in pieces, is valid UTF-8 as Qt's
// decoder judges it, without keeping a decoded copy.
class TUtf8Check {
public:
    void Feed(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return;
        if (m_scratch.size() < m_utf8.requiredSpace(bytes.size()))
            m_scratch.resize(m_utf8.requiredSpace(bytes.size()));
        m_utf8.appendToBuffer(m_scratch.data(), bytes);
    }
    // A sequence cut off by the end is an error too: the decoder only learns
    // of it from a byte after it.
    bool IsValid()
    {
        Feed("\n");
        return !m_utf8.hasError();
    }

private:
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    QList<QChar> m_scratch;
};
