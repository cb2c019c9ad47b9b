#include "TextFile.h"

#include "AtomicFile.h"

#include "FileDescriptor.h"
#include "SystemErrorText.h"
#include "EncodedLineSplitter.h"
#include "TextDecoding.h"
#include "Utf8Check.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ReasonOf(int error)
{
    return SystemErrorText(error);
}

TFileError TooLarge(const QString& path)
{
    return TFileError(QStringLiteral("ファイル \"%1\" を開けません。ファイルが大きすぎます (上限 %2 MB)。")
                          .arg(path)
                          .arg(MaxTextFileSize / (1024 * 1024)));
}

} // namespace

TFd OpenTextFile(const QString& path, qint64& size)
{
    const auto cantOpen = [&](const QString& reason) {
        return TFileError(QStringLiteral("ファイル \"%1\" を開けません。%2").arg(path, reason));
    };
    const QByteArray native = QFile::encodeName(path);
    // A link that another user may have planted is not followed, as writes
    // do not follow it (WriteFileAtomically).
    if (const QString reason = PlantedLinkReason(path); !reason.isEmpty())
        throw cantOpen(reason);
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

namespace {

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
    const TFd fd = OpenTextFile(path, size);
    return ReadAllBytesFrom(fd, path, size);
}

QByteArray ReadAllBytesFrom(const TFd& fd, const QString& path, qint64 size)
{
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
