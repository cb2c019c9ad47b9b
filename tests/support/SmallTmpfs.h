#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs of its own for full-disk tests, mounted on a fresh folder and
// unmounted at the end. Mounting needs root (CI runs as root); where it is
// impossible, IsMounted() is false and Why() says why, for GTEST_SKIP.
class TSmallTmpfs {
public:
    explicit TSmallTmpfs(qint64 bytes = 256 * 1024)
    {
        m_dir.setAutoRemove(true);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData())
            == 0)
            m_mounted = true;
        else
            m_why = QStringLiteral("cannot mount a tmpfs here (%1); full-disk tests need root")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~TSmallTmpfs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    TSmallTmpfs(const TSmallTmpfs&) = delete;
    TSmallTmpfs& operator=(const TSmallTmpfs&) = delete;

    bool IsMounted() const { return m_mounted; }
    std::string Why() const { return m_why.toStdString(); }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    // Takes every free byte with a filler file, so that the next write of
    // data fails with ENOSPC. Returns the bytes taken.
    qint64 Fill()
    {
        const int fd = ::open(QFile::encodeName(FilePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        char block[4096] = {};
        qint64 total = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block, sizeof block);
            if (n <= 0)
                break;
            total += n;
        }
        // Also the last part page.
        while (::write(fd, block, 1) == 1)
            ++total;
        ::close(fd);
        return total;
    }
    // Gives the space back.
    void Drain() { QFile::remove(FilePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};
