#include "FileRewrite.h"

#include "AtomicFile.h"
#include "SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

TFileVersion VersionOf(const struct stat& st)
{
    TFileVersion v;
    v.Exists = true;
    v.Device = static_cast<quint64>(st.st_dev);
    v.Inode = static_cast<quint64>(st.st_ino);
    v.Size = static_cast<qint64>(st.st_size);
    v.ModifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    v.ChangedNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return v;
}

TFileError LockError(const QString& path, const QString& reason)
{
    return TFileError(QStringLiteral("ファイル \"%1\" に書き込めません。%2").arg(path, reason));
}

// Takes fd's exclusive flock, polling until deadline (a blocking flock could
// not be given up, and a stopped writer must not freeze the window).
void Lock(int fd, const QString& path, std::chrono::steady_clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            throw LockError(path, SystemErrorText(errno));
        if (std::chrono::steady_clock::now() >= deadline)
            throw LockError(path, QStringLiteral("ほかのプログラムがこのファイルを書き換えている途中で、終わるのを待ちきれませんでした。"
                                                 "しばらくしてからやり直して下さい。"));
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

} // namespace

TFileVersion ReadFileVersion(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return VersionOf(st);
}

TFileRewrite::TFileRewrite(const QString& path, std::chrono::milliseconds wait)
    : m_path(path)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const QByteArray native = QFile::encodeName(path);
    for (;;) {
        qint64 size = 0;
        std::optional<TFd> file;
        // Asked before the open, not after its failure: another writer may
        // make the file in between, and a file once made is only ever
        // replaced by a rename, never missing again.
        if (::access(native.constData(), F_OK) == 0 || errno != ENOENT)
            file.emplace(OpenTextFile(path, size));
        if (file) {
            Lock(file->Get(), path, deadline);
            // The lock is the inode's: it counts only while the path still
            // names that inode (a writer before us may have replaced it).
            struct stat locked {};
            struct stat named {};
            if (::fstat(file->Get(), &locked) != 0)
                throw LockError(path, SystemErrorText(errno));
            if (::stat(native.constData(), &named) != 0 || named.st_dev != locked.st_dev ||
                named.st_ino != locked.st_ino)
                continue;
            m_bytes = ReadAllBytesFrom(*file, path, size);
            // After the read: what was read is this version, unless a writer
            // without the lock is writing right now (Replace then refuses).
            if (::fstat(file->Get(), &locked) != 0)
                throw LockError(path, SystemErrorText(errno));
            m_version = VersionOf(locked);
            m_lock.emplace(std::move(*file));
            return;
        }
        // No file yet: its folder's lock stands for it until it exists.
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        TFd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() < 0)
            throw LockError(path, SystemErrorText(errno));
        Lock(dir.Get(), path, deadline);
        if (::access(native.constData(), F_OK) == 0)
            continue; // made meanwhile: take the file's own lock
        m_bytes.clear();
        m_version = {};
        m_lock.emplace(std::move(dir));
        return;
    }
}

void TFileRewrite::Replace(const QByteArray& bytes)
{
    if (m_replaced)
        throw LockError(m_path, QStringLiteral("一度の書き換えで二度書こうとしました。"));
    if (ReadFileVersion(m_path) != m_version)
        throw TFileChangedError(QStringLiteral("ファイル \"%1\" は読み込んだ後にほかのプログラムで変更されたため、"
                                               "書き込みませんでした。もう一度やり直して下さい。")
                                    .arg(m_path));
    WriteFileAtomically(m_path, bytes);
    m_replaced = true;
    m_bytes = bytes;
    m_version = ReadFileVersion(m_path);
}
