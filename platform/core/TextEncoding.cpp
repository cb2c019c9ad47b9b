#include "TextDecoding.h"
#include "TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray EncodeTextLines(const QStringList& lines, TTextEncoding encoding)
{
    // One allocation for the whole text, none per line.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += u"\r\n";
    }
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        break;
    case TTextEncoding::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(text);
    case TTextEncoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(text);
    case TTextEncoding::System:
        // A U+FEFF that begins the text would read back as a byte-order mark
        // and be dropped: behind a mark of its own it stays a character.
        if (text.startsWith(QChar(0xFEFF)))
            break;
        return QStringEncoder(QStringEncoder::System)(text);
    case TTextEncoding::Cp932: {
        QStringEncoder encoder(kCp932, QStringEncoder::Flag::Stateless);
        if (encoder.isValid()) {
            QByteArray bytes = encoder(text);
            // Every character must come back; otherwise keep them all in UTF-8.
            // Bytes that happen to be valid UTF-8 are read back as UTF-8, so
            // they must mean the same text in UTF-8 too (a line of control
            // characters that CP932 decoding substituted may not).
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString asUtf8 = utf8(bytes);
            if (!encoder.hasError() && QStringDecoder(kCp932)(bytes) == text && (utf8.hasError() || asUtf8 == text))
                return bytes;
        }
        break;
    }
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
