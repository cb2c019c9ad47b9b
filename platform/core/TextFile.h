#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <stdexcept>

// How a text file was encoded, so that it can be written back the same way.
enum class TTextEncoding {
    Utf8Bom,  // UTF-8 with a byte-order mark
    Utf16LE,  // UTF-16 little-endian with a byte-order mark
    Utf16BE,  // UTF-16 big-endian with a byte-order mark
    System,   // no byte-order mark: the system's 8-bit code page (UTF-8 on Linux)
    Cp932,    // no byte-order mark and not valid UTF-8: Windows' Japanese code page (Shift_JIS with
              // the NEC and IBM extensions), as files carried over from Japanese Windows are saved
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

// The largest file ReadTextFile accepts, in bytes: far above any real
// definition or settings file, low enough that a mistaken path (a disk image,
// a sparse file) cannot exhaust the memory.
inline constexpr qint64 MaxTextFileSize = qint64{256} * 1024 * 1024;

// Receives the lines of a text file one at a time, in order (DecodeTextLines).
class TTextLineSink {
public:
    virtual ~TTextLineSink() = default;
    // One line without its line break. A sink that keeps it keeps a shared
    // copy, not a second string.
    virtual void Line(const QString& line) = 0;
    // A line whose bytes equal those of the line before it, so that it
    // decodes to the same text: what Line was given last time, again. Never
    // the first line.
    virtual void RepeatedLine() = 0;
};

// Reads a whole text file: a byte-order mark selects UTF-8, UTF-16LE or
// UTF-16BE; without one, valid UTF-8 is read as the system code page (System)
// and anything else as CP932. A U+FEFF right after the byte-order mark is
// text and kept. Lines end at CR LF, CR or LF; a final line break makes no
// extra line.
// Only regular files are read (a FIFO, a device or a folder is refused
// without blocking), and none larger than MaxTextFileSize. Throws TFileError
// naming the path and the reason.
TTextFileContent ReadTextFile(const QString& path);

// The bytes of a whole file, with the checks of ReadTextFile (a regular file,
// not larger than MaxTextFileSize). Throws TFileError naming the path and the
// reason.
QByteArray ReadAllBytes(const QString& path);

class TFd;

// The file at path opened for reading, after the checks every text file
// passes: a regular file (a FIFO, a device or a folder is refused without
// blocking), not larger than MaxTextFileSize. size receives its size, a hint
// only: a file may change while it is read, and some regular files (under
// /proc) report 0. Throws TFileError naming the path and the reason.
TFd OpenTextFile(const QString& path, qint64& size);

// The bytes from the position of fd (opened by OpenTextFile, size its hint)
// to the end of the file, held to MaxTextFileSize; path names the file in
// errors. Throws TFileError naming the path and the reason.
QByteArray ReadAllBytesFrom(const TFd& fd, const QString& path, qint64 size);

// Decodes the bytes of a whole file as ReadTextFile does.
TTextFileContent DecodeTextFile(const QByteArray& bytes);

// Decodes the bytes of a whole file as ReadTextFile does, handing each line to
// sink as soon as it is decoded instead of building the text and the list:
// besides the bytes, only one line is held at a time, and a line whose bytes
// repeat those of the line before it is not decoded again. Returns the
// encoding found.
TTextEncoding DecodeTextLines(QByteArrayView bytes, TTextLineSink& sink);

// ReadAllBytes, then DecodeTextLines. Throws TFileError as ReadTextFile does.
TTextEncoding ReadTextFileLines(const QString& path, TTextLineSink& sink);

// Decodes text without a byte-order mark as ReadTextFile does: UTF-8 when
// every byte is valid UTF-8, otherwise CP932.
QString DecodeUnmarkedText(QByteArrayView bytes);

// Splits decoded text into lines as ReadTextFile does.
QStringList SplitTextLines(const QString& text);

// Encodes lines, each ended by CR LF, in the given encoding (with its
// byte-order mark where it has one). When a line holds a character that CP932
// cannot hold, CP932 gives way to UTF-8 with a byte-order mark, so that no
// character is lost (the mark makes the next read find the encoding). Text
// that begins with U+FEFF is never written without a mark (System gives way
// to UTF-8 with one): the character reads back as a character, not as a mark.
QByteArray EncodeTextLines(const QStringList& lines, TTextEncoding encoding);

// The bytes of a file holding lines, when it was read from oldBytes (as
// DecodeTextFile reads them): every line that is also a line of the old file
// is written with that line's own bytes, so that a byte that is not valid in
// the file's encoding (a stray byte of a CP932 file, read as U+001A), or a
// character that has more than one encoding, stays as it was; a new line is
// encoded in the file's encoding; every line is ended by CR LF. When a new
// line cannot be written in that encoding (a character CP932 lacks), the
// whole file gives way to UTF-8 with a byte-order mark (EncodeTextLines);
// KeepsOldLines then says whether every old line kept its bytes all the same.
struct TKeptLineBytes {
    QByteArray Bytes;
    bool KeepsOldLines = true;
};
TKeptLineBytes EncodeTextLinesKeeping(const QByteArray& oldBytes, const QStringList& lines);
