#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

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

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    // A line equal to the one before it shares that line's characters: a file
    // of many equal lines then costs a list element per line, not a string.
    auto append = [&lines](QStringView line) {
        if (!lines.isEmpty() && lines.constLast() == line)
            lines.append(lines.constLast());
        else
            lines.append(line.toString());
    };
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        append(QStringView(text).sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        append(QStringView(text).sliced(start));
    return lines;
}

TTextFileContent DecodeTextFile(const QByteArray& bytes)
{
    TTextFileContent content;
    QByteArrayView body(bytes);
    // ConvertInitialBom: the mark has been taken off here, so a U+FEFF that
    // follows it is a character of the text.
    const auto flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        content.Encoding = TTextEncoding::Utf8Bom;
        text = QStringDecoder(QStringDecoder::Utf8, flags)(body.sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        content.Encoding = TTextEncoding::Utf16LE;
        text = QStringDecoder(QStringDecoder::Utf16LE, flags)(body.sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        content.Encoding = TTextEncoding::Utf16BE;
        text = QStringDecoder(QStringDecoder::Utf16BE, flags)(body.sliced(2));
    } else {
        // Decoded once as UTF-8; only bytes that are not valid UTF-8 are
        // decoded again, as CP932.
        QStringDecoder utf8(QStringDecoder::Utf8, flags);
        text = utf8(body);
        content.Encoding = TTextEncoding::System;
        QStringDecoder cp932(kCp932, flags);
        if (utf8.hasError() && cp932.isValid()) {
            content.Encoding = TTextEncoding::Cp932;
            text = cp932(body);
        }
    }
    content.Lines = SplitTextLines(text);
    return content;
}

TTextFileContent ReadTextFile(const QString& path)
{
    return DecodeTextFile(ReadAllBytes(path));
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
