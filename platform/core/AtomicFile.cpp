#include "AtomicFile.h"

#include "FileDescriptor.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ReasonOf(int error)
{
    return SystemErrorText(error);
}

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
