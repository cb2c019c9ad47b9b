#include "TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

TFileError::TFileError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

TTextFileContent ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TFileError(QStringLiteral("ファイル \"%1\" を開けません。%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TFileError(QStringLiteral("ファイル \"%1\" を読めません。%2").arg(path, file.errorString()));

    TTextFileContent content;
    QStringDecoder::Encoding encoding = QStringDecoder::System;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        content.Encoding = TTextEncoding::Utf8Bom;
        encoding = QStringDecoder::Utf8;
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        content.Encoding = TTextEncoding::Utf16LE;
        encoding = QStringDecoder::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        content.Encoding = TTextEncoding::Utf16BE;
        encoding = QStringDecoder::Utf16BE;
        skip = 2;
    }
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    content.Lines = SplitTextLines(decoder(QByteArrayView(bytes).sliced(skip)));
    return content;
}

QByteArray EncodeTextLines(const QStringList& lines, TTextEncoding encoding)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QByteArray bytes;
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case TTextEncoding::Utf16LE: {
        QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        bytes = encoder(text);
        break;
    }
    case TTextEncoding::Utf16BE: {
        QStringEncoder encoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
        bytes = encoder(text);
        break;
    }
    case TTextEncoding::System: {
        QStringEncoder encoder(QStringEncoder::System);
        bytes = encoder(text);
        break;
    }
    }
    return bytes;
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TFileError(QStringLiteral("ファイル \"%1\" を作成できません。%2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TFileError(QStringLiteral("ファイル \"%1\" に書き込めません。%2").arg(path, file.errorString()));
}
