#include "PrivateFolders.h"

#include "SystemErrorText.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolders {

namespace {

const QString kFolderName = QStringLiteral("quorvane");

QString SystemReason(int error)
{
    return SystemErrorText(error);
}

[[noreturn]] void Refuse(const QString& path, const QString& reason)
{
    throw TFileError(QStringLiteral("フォルダー \"%1\" を使えません。%2").arg(path, reason));
}

// True when the path names a directory itself (lstat: a link never counts)
// that belongs to this user and grants nothing to group or others.
bool IsPrivateDirectory(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The folder under which the private folder lives: the runtime folder when it
// is fit for private files, else the cache folder (created when missing).
QString BaseFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateDirectory(runtime))
        return QDir::cleanPath(runtime);

    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        Refuse(kFolderName, QStringLiteral("キャッシュ フォルダーが見つかりません。"));
    if (!CreatePath(cache))
        Refuse(cache, QStringLiteral("フォルダーを作成できません。"));
    return QDir::cleanPath(cache);
}

} // namespace

bool CreatePath(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !CreatePath(parent))
        return false;
    // mkdir narrows 0700 by the umask; no umask widens it.
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QFileInfo(clean).isDir();
}

QString Ensure()
{
    const QString folder = BaseFolder() + u'/' + kFolderName;
    const QByteArray native = QFile::encodeName(folder);

    if (::mkdir(native.constData(), 0700) == 0) {
        // mkdir's mode is narrowed by the umask; make it exactly 0700, on the
        // folder just made (O_NOFOLLOW: never on something swapped in for it).
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            Refuse(folder, SystemReason(errno));
        const int result = ::fchmod(fd, 0700);
        const int error = errno;
        ::close(fd);
        if (result != 0)
            Refuse(folder, SystemReason(error));
        return folder;
    }
    if (errno != EEXIST)
        Refuse(folder, SystemReason(errno));

    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        Refuse(folder, SystemReason(errno));
    if (S_ISLNK(info.st_mode))
        Refuse(folder, QStringLiteral("シンボリック リンクです。"));
    if (!S_ISDIR(info.st_mode))
        Refuse(folder, QStringLiteral("フォルダーではありません。"));
    if (info.st_uid != ::geteuid())
        Refuse(folder, QStringLiteral("ほかのユーザーのフォルダーです。"));
    if ((info.st_mode & 077) != 0)
        Refuse(folder, QStringLiteral("ほかのユーザーにもアクセスを許しています。"));
    return folder;
}

} // namespace PrivateFolders
