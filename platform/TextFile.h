#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// How a text file was encoded, so that it can be written back the same way.
enum class TTextEncoding {
    Utf8Bom,  // UTF-8 with a byte-order mark
    Utf16LE,  // UTF-16 little-endian with a byte-order mark
    Utf16BE,  // UTF-16 big-endian with a byte-order mark
    System,   // no byte-order mark: the system's 8-bit code page (UTF-8 on Linux)
};

// A file that could not be opened, read or written. what() holds the text for
// the user (UTF-8): the path and the system's reason.
class TFileError : public std::runtime_error {
public:
    explicit TFileError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

struct TTextFileContent {
    QStringList Lines;
    TTextEncoding Encoding = TTextEncoding::System;
};

// Reads a whole text file: a byte-order mark selects UTF-8, UTF-16LE or
// UTF-16BE, otherwise the system code page decodes it. Lines end at CR LF, CR
// or LF; a final line break makes no extra line. Throws TFileError.
TTextFileContent ReadTextFile(const QString& path);

// Splits decoded text into lines as ReadTextFile does.
QStringList SplitTextLines(const QString& text);

// Encodes lines, each ended by CR LF, in the given encoding (with its
// byte-order mark where it has one).
QByteArray EncodeTextLines(const QStringList& lines, TTextEncoding encoding);

// Replaces the file atomically with the given bytes: a crash or a full disk
// leaves the old file in place. Throws TFileError.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
