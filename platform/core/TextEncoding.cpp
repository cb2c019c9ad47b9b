#include "TextDecoding.h"
#include "TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <QHash>

#include <vector>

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

TKeptLineBytes EncodeTextLinesKeeping(const QByteArray& oldBytes, const QStringList& lines)
{
    const TTextFileContent old = DecodeTextFile(oldBytes);
    const TKeptLineBytes whole{EncodeTextLines(lines, old.Encoding), true};
    const bool eightBit = old.Encoding == TTextEncoding::System || old.Encoding == TTextEncoding::Cp932 ||
                          old.Encoding == TTextEncoding::Utf8Bom;
    if (!eightBit || old.Lines.isEmpty())
        return whole; // UTF-16 and new files: every character encodes one way only
    // The bytes of each old line (after the mark), split as the reader splits them.
    const QByteArray mark = old.Encoding == TTextEncoding::Utf8Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    std::vector<QByteArray> oldLineBytes;
    {
        const QByteArrayView body = QByteArrayView(oldBytes).sliced(mark.size());
        qsizetype start = 0;
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] != '\r' && body[i] != '\n')
                continue;
            oldLineBytes.push_back(body.sliced(start, i - start).toByteArray());
            if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        if (start < body.size())
            oldLineBytes.push_back(body.sliced(start).toByteArray());
    }
    if (oldLineBytes.size() != static_cast<std::size_t>(old.Lines.size()))
        return whole;
    QHash<QString, qsizetype> oldLineOf;
    for (qsizetype i = 0; i < old.Lines.size(); ++i)
        oldLineOf.insert(old.Lines[i], i); // equal lines may differ in bytes: any of them is the line
    QByteArray bytes = mark;
    bool newLineFits = true;
    std::vector<QByteArray> keptBytes;
    QStringList keptLines;
    for (const QString& line : lines) {
        const auto it = oldLineOf.constFind(line);
        if (it != oldLineOf.constEnd()) {
            const QByteArray& own = oldLineBytes[static_cast<std::size_t>(it.value())];
            bytes += own;
            keptBytes.push_back(own);
            keptLines.append(line);
        } else {
            // A mark in front: UTF-8 with a mark, the mark itself, or (for
            // CP932) the sign that the line gave way to UTF-8.
            const QByteArray bom("\xEF\xBB\xBF");
            QByteArray encoded = EncodeTextLines({line}, old.Encoding);
            if (old.Encoding == TTextEncoding::Cp932 && encoded.startsWith(bom))
                newLineFits = false;
            if (encoded.startsWith(bom))
                encoded.remove(0, bom.size());
            encoded.chop(2);
            bytes += encoded;
        }
        bytes += "\r\n";
    }
    // The bytes must read back as the lines; otherwise the whole file is
    // encoded anew (and old lines may change).
    if (newLineFits && DecodeTextFile(bytes).Lines == lines)
        return {bytes, true};
    // Each old line as the whole file now encodes it, against its own bytes.
    TKeptLineBytes result = whole;
    const TTextEncoding written = DecodeTextFile(whole.Bytes).Encoding;
    const qsizetype writtenMark = written == TTextEncoding::Utf8Bom ? 3 : 0;
    for (std::size_t k = 0; k < keptBytes.size() && result.KeepsOldLines; ++k) {
        const QByteArray now = EncodeTextLines({keptLines[static_cast<qsizetype>(k)]}, written);
        result.KeepsOldLines = now.sliced(writtenMark).chopped(2) == keptBytes[k];
    }
    return result;
}
