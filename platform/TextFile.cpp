#include "TextFile.h"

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
    return QString::fromLocal8Bit(std::strerror(error));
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

private:
    int m_fd;
};

} // namespace

QByteArray ReadAllBytes(const QString& path)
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
    const auto tooLarge = [&] {
        return cantOpen(QStringLiteral("ファイルが大きすぎます (上限 %1 MB)。").arg(MaxTextFileSize / (1024 * 1024)));
    };
    if (st.st_size > MaxTextFileSize)
        throw tooLarge();
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);

    // The size is a hint only: a file may grow or shrink while it is read, and
    // some regular files (under /proc) report 0.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(st.st_size) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw TFileError(QStringLiteral("ファイル \"%1\" を読めません。%2").arg(path, ReasonOf(errno)));
        }
        if (n == 0)
            break;
        if (bytes.size() + n > MaxTextFileSize)
            throw tooLarge();
        bytes.append(buffer, n);
    }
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

// Whether bytes are valid UTF-8 as Qt's decoder judges it, checked in blocks
// so that no decoded copy of the whole file is made.
bool IsValidUtf8(QByteArrayView bytes)
{
    constexpr qsizetype kBlock = 64 * 1024;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QList<QChar> scratch(utf8.requiredSpace(kBlock));
    for (qsizetype at = 0; at < bytes.size(); at += kBlock) {
        utf8.appendToBuffer(scratch.data(), bytes.sliced(at, std::min(kBlock, bytes.size() - at)));
        if (utf8.hasError())
            return false;
    }
    // A sequence cut off by the end of the file is an error too: the decoder
    // only learns of it from the byte after it.
    utf8.appendToBuffer(scratch.data(), "\n");
    return !utf8.hasError();
}

// The lines of an 8-bit encoded body (UTF-8 or CP932), decoded one by one. A
// line break byte is never part of a multi-byte character in either
// encoding, so a line decodes alone as it does within the whole text; each
// line is decoded together with the break byte after it (a virtual LF after
// the last line), which makes a character cut off by the break decode the
// same everywhere, and the break is then dropped.
void ForEachEncodedLine(QByteArrayView body, QStringDecoder& decoder, TTextLineSink& sink)
{
    const char* const data = body.data();
    const qsizetype n = body.size();
    // The next CR and the next LF at or after the current line's start,
    // searched for again only once passed, so that a file of one kind of
    // break is scanned once for the other.
    qsizetype nextLf = -1;
    qsizetype nextCr = -1;
    const auto find = [&](char c, qsizetype from) {
        const void* hit = std::memchr(data + from, c, static_cast<std::size_t>(n - from));
        return hit ? static_cast<const char*>(hit) - data : n;
    };
    QByteArrayView previous;
    bool hasPrevious = false;
    qsizetype start = 0;
    while (start < n) {
        if (nextLf < start)
            nextLf = find('\n', start);
        if (nextCr < start)
            nextCr = find('\r', start);
        const qsizetype end = std::min(nextLf, nextCr);
        const QByteArrayView line = body.sliced(start, end - start);
        if (hasPrevious && line.size() == previous.size()
            && std::memcmp(line.data(), previous.data(), static_cast<std::size_t>(line.size())) == 0) {
            sink.RepeatedLine();
        } else {
            QString text = end < n ? QString(decoder(body.sliced(start, end - start + 1)))
                                   : QString(decoder(QByteArray(line.data(), line.size()) + '\n'));
            text.chop(1);
            sink.Line(text);
            previous = line;
            hasPrevious = true;
        }
        if (end == n)
            break;
        start = end + 1;
        if (data[end] == '\r' && start < n && data[start] == '\n')
            ++start;
    }
}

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
            sink.Line(line);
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
    void Line(QStringView line) override
    {
        if (!m_lines.isEmpty() && m_lines.constLast() == line)
            RepeatedLine();
        else
            m_lines.append(line.toString());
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

TTextEncoding DecodeTextLines(QByteArrayView bytes, TTextLineSink& sink)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, kDecodeFlags);
        const QString text = utf16(bytes.sliced(2));
        ForEachDecodedLine(text, sink);
        return little ? TTextEncoding::Utf16LE : TTextEncoding::Utf16BE;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
        ForEachEncodedLine(bytes.sliced(3), utf8, sink);
        return TTextEncoding::Utf8Bom;
    }
    // Without a mark: UTF-8 when every byte is valid UTF-8, otherwise CP932.
    QStringDecoder cp932(kCp932, kDecodeFlags);
    if (!IsValidUtf8(bytes) && cp932.isValid()) {
        ForEachEncodedLine(bytes, cp932, sink);
        return TTextEncoding::Cp932;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
    ForEachEncodedLine(bytes, utf8, sink);
    return TTextEncoding::System;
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
    return DecodeTextLines(ReadAllBytes(path), sink);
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

} // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    // A link is followed, so that the file it names is replaced, not the link.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QFileInfo targetInfo(target);
    const QDir dir = targetInfo.absoluteDir();
    const QString fileName = targetInfo.fileName();
    const auto fail = [&](const QString& reason) {
        return TFileError(QStringLiteral("ファイル \"%1\" に書き込めません。%2").arg(path, reason));
    };
    const QByteArray dirName = QFile::encodeName(dir.absolutePath());

    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        throw fail(QStringLiteral("通常のファイルではありません。"));
    // A new file gets the usual permissions (0666 less the umask, applied by
    // open); a replaced one keeps its own.
    const mode_t createMode = exists ? 0600 : 0666;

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
