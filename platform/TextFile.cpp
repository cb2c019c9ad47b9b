#include "TextFile.h"

#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ICU's name for Windows code page 932; Qt reaches it through ICU.
const char* const kCp932 = "windows-31j";

QString ReasonOf(int error)
{
    return SystemErrorText(error);
}

// A file descriptor closed on every way out.
class TFd {
public:
    explicit TFd(int fd) : m_fd(fd) {}
    ~TFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return m_fd; }
    // Closes now and reports close's own error (a delayed write error shows here).
    int Close()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }

    TFd(TFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

private:
    int m_fd;
};

TFileError TooLarge(const QString& path)
{
    return TFileError(QStringLiteral("ファイル \"%1\" を開けません。ファイルが大きすぎます (上限 %2 MB)。")
                          .arg(path)
                          .arg(MaxTextFileSize / (1024 * 1024)));
}

} // namespace

namespace {

// The file at path opened for reading, after the checks every text file
// passes: a regular file (a FIFO, a device or a folder is refused without
// blocking), not larger than MaxTextFileSize. size receives its size, a hint
// only: a file may change while it is read, and some regular files (under
// /proc) report 0. Throws TFileError naming the path and the reason.
TFd OpenTextFile(const QString& path, qint64& size)
{
    const auto cantOpen = [&](const QString& reason) {
        return TFileError(QStringLiteral("ファイル \"%1\" を開けません。%2").arg(path, reason));
    };
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is
    // checked before anything is read.
    TFd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        throw cantOpen(ReasonOf(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        throw cantOpen(ReasonOf(errno));
    if (S_ISDIR(st.st_mode))
        throw cantOpen(ReasonOf(EISDIR));
    if (!S_ISREG(st.st_mode))
        throw cantOpen(QStringLiteral("通常のファイルではありません。"));
    if (st.st_size > MaxTextFileSize)
        throw TooLarge(path);
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    size = st.st_size;
    return fd;
}

// Reads from fd into buffer until it is full or the file ends; returns the
// number of bytes read (fewer than asked only at the end of the file).
// total counts every byte read so far, so that a file growing while it is
// read is still held to MaxTextFileSize.
qsizetype ReadBlock(int fd, const QString& path, char* buffer, qsizetype capacity, qint64& total)
{
    qsizetype filled = 0;
    while (filled < capacity) {
        const ssize_t n = ::read(fd, buffer + filled, static_cast<size_t>(capacity - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw TFileError(QStringLiteral("ファイル \"%1\" を読めません。%2").arg(path, ReasonOf(errno)));
        }
        if (n == 0)
            break;
        filled += n;
        total += n;
        if (total > MaxTextFileSize)
            throw TooLarge(path);
    }
    return filled;
}

} // namespace

QByteArray ReadAllBytes(const QString& path)
{
    qint64 size = 0;
    TFd fd = OpenTextFile(path, size);
    // Read straight into the array; one byte more than the size tells
    // whether the file grew.
    QByteArray bytes(static_cast<qsizetype>(size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    qsizetype used = ReadBlock(fd.Get(), path, bytes.data(), bytes.size(), total);
    while (used == bytes.size()) {
        bytes.resize(bytes.size() + 65536);
        used += ReadBlock(fd.Get(), path, bytes.data() + used, bytes.size() - used, total);
    }
    bytes.truncate(used);
    return bytes;
}

TFileError::TFileError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

// Calls onLine with each line of text: lines end at CR LF, CR or LF, and a
// final line break makes no extra line.
template <typename F>
void ForEachLineOf(QStringView text, F&& onLine)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        onLine(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        onLine(text.sliced(start));
}

// ConvertInitialBom: a byte-order mark has been taken off already, so a
// U+FEFF at the start of what is decoded is a character of the text.
constexpr auto kDecodeFlags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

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
        for (;;) {
            while (p < n && data[p] != '\n' && data[p] != '\r')
                ++p;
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

// The lines of decoded text, a line equal to the one before it reported as a
// repeat.
void ForEachDecodedLine(QStringView text, TTextLineSink& sink)
{
    QStringView previous;
    bool hasPrevious = false;
    ForEachLineOf(text, [&](QStringView line) {
        if (hasPrevious && line == previous) {
            sink.RepeatedLine();
        } else {
            sink.Line(line.toString());
            previous = line;
            hasPrevious = true;
        }
    });
}

// Keeps every line; a line equal to the one before it shares that line's
// characters, so a file of many equal lines costs a list element per line,
// not a string.
class TLineCollector : public TTextLineSink {
public:
    explicit TLineCollector(QStringList& lines) : m_lines(lines) {}
    void Line(const QString& line) override
    {
        if (!m_lines.isEmpty() && m_lines.constLast() == line)
            RepeatedLine();
        else
            m_lines.append(line);
    }
    void RepeatedLine() override { m_lines.append(m_lines.constLast()); }

private:
    QStringList& m_lines;
};

} // namespace

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    TLineCollector collector(lines);
    ForEachDecodedLine(text, collector);
    return lines;
}

namespace {

// How a body is to be decoded, from its first bytes: the encoding of a
// byte-order mark and the mark's length, or none (System, 0) when there is
// no mark and the body still has to be checked for UTF-8.
TTextEncoding MarkedEncoding(QByteArrayView head, qsizetype& markSize)
{
    markSize = 0;
    if (head.startsWith("\xFF\xFE")) {
        markSize = 2;
        return TTextEncoding::Utf16LE;
    }
    if (head.startsWith("\xFE\xFF")) {
        markSize = 2;
        return TTextEncoding::Utf16BE;
    }
    if (head.startsWith("\xEF\xBB\xBF")) {
        markSize = 3;
        return TTextEncoding::Utf8Bom;
    }
    return TTextEncoding::System;
}

void DecodeUtf16Lines(QByteArrayView body, TTextEncoding encoding, TTextLineSink& sink)
{
    QStringDecoder utf16(encoding == TTextEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         kDecodeFlags);
    const QString text = utf16(body);
    ForEachDecodedLine(text, sink);
}

} // namespace

TTextEncoding DecodeTextLines(QByteArrayView bytes, TTextLineSink& sink)
{
    qsizetype markSize = 0;
    TTextEncoding encoding = MarkedEncoding(bytes, markSize);
    const QByteArrayView body = bytes.sliced(markSize);
    if (encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE) {
        DecodeUtf16Lines(body, encoding, sink);
        return encoding;
    }
    // Without a mark: UTF-8 when every byte is valid UTF-8, otherwise CP932.
    QStringDecoder cp932(kCp932, kDecodeFlags);
    QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
    if (encoding == TTextEncoding::System) {
        TUtf8Check check;
        check.Feed(body);
        if (!check.IsValid() && cp932.isValid())
            encoding = TTextEncoding::Cp932;
    }
    TEncodedLineSplitter splitter(encoding == TTextEncoding::Cp932 ? cp932 : utf8, sink);
    splitter.Feed(body);
    splitter.Finish();
    return encoding;
}

QString DecodeUnmarkedText(QByteArrayView bytes)
{
    TUtf8Check check;
    check.Feed(bytes);
    if (!check.IsValid()) {
        QStringDecoder cp932(kCp932, kDecodeFlags);
        if (cp932.isValid())
            return cp932(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
    return utf8(bytes);
}

TTextFileContent DecodeTextFile(const QByteArray& bytes)
{
    TTextFileContent content;
    TLineCollector collector(content.Lines);
    content.Encoding = DecodeTextLines(bytes, collector);
    return content;
}

TTextFileContent ReadTextFile(const QString& path)
{
    return DecodeTextFile(ReadAllBytes(path));
}

TTextEncoding ReadTextFileLines(const QString& path, TTextLineSink& sink)
{
    qint64 size = 0;
    TFd fd = OpenTextFile(path, size);
    // The file is read in blocks, twice when it has no byte-order mark (once
    // to tell UTF-8 from CP932, once to decode), so that neither its bytes nor
    // its text are ever held whole.
    constexpr qsizetype kBlock = 256 * 1024;
    QByteArray block(kBlock, Qt::Uninitialized);
    qint64 total = 0;
    qsizetype filled = ReadBlock(fd.Get(), path, block.data(), kBlock, total);
    qsizetype markSize = 0;
    TTextEncoding encoding = MarkedEncoding(QByteArrayView(block).first(filled), markSize);
    if (encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE) {
        // Rare and small in practice: decoded whole.
        QByteArray bytes = block.first(filled);
        while (filled == kBlock) {
            filled = ReadBlock(fd.Get(), path, block.data(), kBlock, total);
            bytes.append(block.constData(), filled);
        }
        DecodeUtf16Lines(QByteArrayView(bytes).sliced(markSize), encoding, sink);
        return encoding;
    }
    QStringDecoder cp932(kCp932, kDecodeFlags);
    QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
    const auto rewind = [&] {
        if (::lseek(fd.Get(), 0, SEEK_SET) != 0)
            throw TFileError(QStringLiteral("ファイル \"%1\" を読めません。%2").arg(path, ReasonOf(errno)));
        total = 0;
        filled = ReadBlock(fd.Get(), path, block.data(), kBlock, total);
    };
    if (encoding == TTextEncoding::System) {
        TUtf8Check check;
        check.Feed(QByteArrayView(block).first(filled));
        while (filled == kBlock) {
            filled = ReadBlock(fd.Get(), path, block.data(), kBlock, total);
            check.Feed(QByteArrayView(block).first(filled));
        }
        if (!check.IsValid() && cp932.isValid())
            encoding = TTextEncoding::Cp932;
        if (total > filled)
            rewind();
    }
    TEncodedLineSplitter splitter(encoding == TTextEncoding::Cp932 ? cp932 : utf8, sink);
    splitter.Feed(QByteArrayView(block).first(filled).sliced(markSize));
    while (filled == kBlock) {
        filled = ReadBlock(fd.Get(), path, block.data(), kBlock, total);
        splitter.Feed(QByteArrayView(block).first(filled));
    }
    splitter.Finish();
    return encoding;
}

QByteArray EncodeTextLines(const QStringList& lines, TTextEncoding encoding)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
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

namespace {

// Writes all bytes; returns 0 or the error number.
int WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
    }
    return 0;
}

// The name of a leftover temporary file of a writer with the given process id.
QString TempName(const QString& fileName, qint64 pid)
{
    return QStringLiteral(".%1.%2.qvtmp").arg(fileName).arg(pid);
}

// Removes temporary files that writers of this file left when they were
// killed between naming the new file and renaming it (a window of a few
// system calls); files of writers still running are left alone.
void RemoveLeftovers(const QDir& dir, const QString& fileName)
{
    const QString prefix = QStringLiteral(".%1.").arg(fileName);
    // Compared by hand: the file name may hold characters that a name filter
    // reads as a pattern ("[", "*").
    const QStringList names = dir.entryList({QStringLiteral("*.qvtmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 pid = name.mid(prefix.size(), name.size() - prefix.size() - 6).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        if (pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            ::unlink(QFile::encodeName(dir.filePath(name)).constData());
    }
}

// Why the link at path may have been put there by another user, so that
// writing through it would overwrite a file of that user's choosing: the link
// is not this user's, or its folder lets others add and replace entries (group
// or others may write, and no sticky bit keeps them to their own). Empty when
// the link is safe to follow.
QString PlantedLinkReason(const QString& path)
{
    struct stat link {};
    if (::lstat(QFile::encodeName(path).constData(), &link) != 0)
        return {};
    if (link.st_uid != ::geteuid())
        return QStringLiteral("ほかのユーザーが作ったリンクです。");
    struct stat folder {};
    const QByteArray folderName = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(folderName.constData(), &folder) == 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
        (folder.st_mode & S_ISVTX) == 0)
        return QStringLiteral("ほかのユーザーも書き込めるフォルダーにあるリンクです。");
    return {};
}

} // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    const auto fail = [&](const QString& reason) {
        return TFileError(QStringLiteral("ファイル \"%1\" に書き込めません。%2").arg(path, reason));
    };
    // A link is followed, so that the file it names is replaced, not the link;
    // but only a link that no other user can have put there.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        if (const QString reason = PlantedLinkReason(path); !reason.isEmpty())
            throw fail(reason);
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QFileInfo targetInfo(target);
    const QDir dir = targetInfo.absoluteDir();
    const QString fileName = targetInfo.fileName();
    const QByteArray dirName = QFile::encodeName(dir.absolutePath());

    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        throw fail(QStringLiteral("通常のファイルではありません。"));
    // A new file is the user's alone (0600, which no umask widens); a replaced
    // one keeps its own mode.
    const mode_t createMode = 0600;

    RemoveLeftovers(dir, fileName);

    // The new content goes first into a file without a name (O_TMPFILE), so a
    // kill before the rename leaves nothing behind; where the file system
    // lacks it, into a named temporary file.
    const QString tempPath = dir.filePath(TempName(fileName, ::getpid()));
    const QByteArray tempNative = QFile::encodeName(tempPath);
    bool named = false;
    int rawFd = ::open(dirName.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    if (rawFd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        ::unlink(tempNative.constData());
        rawFd = ::open(tempNative.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        named = true;
    }
    if (rawFd < 0) {
        const int error = errno;
        throw TFileError(QStringLiteral("ファイル \"%1\" を作成できません。%2").arg(path, ReasonOf(error)));
    }
    TFd fd(rawFd);
    const auto discard = [&] {
        if (named)
            ::unlink(tempNative.constData());
    };

    int error = WriteAll(fd.Get(), bytes);
    if (error == 0 && exists && ::fchmod(fd.Get(), old.st_mode & 07777) != 0)
        error = errno;
    // The data must be on the disk before the name points to it.
    if (error == 0 && ::fsync(fd.Get()) != 0)
        error = errno;
    if (error == 0 && !named) {
        // Give the file a name beside the target: directly where the process
        // may (AT_EMPTY_PATH needs a capability), else through /proc.
        const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd.Get());
        ::unlink(tempNative.constData());
        if (::linkat(fd.Get(), "", AT_FDCWD, tempNative.constData(), AT_EMPTY_PATH) == 0
            || ::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, tempNative.constData(), AT_SYMLINK_FOLLOW) == 0)
            named = true;
        else
            error = errno;
    }
    if (error == 0)
        error = fd.Close();
    if (error == 0 && ::rename(tempNative.constData(), QFile::encodeName(target).constData()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        throw fail(ReasonOf(error));
    }
    // The rename itself reaches the disk with the folder; a failure here
    // changes nothing that a reader sees.
    TFd dirFd(::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() >= 0)
        ::fsync(dirFd.Get());
}
