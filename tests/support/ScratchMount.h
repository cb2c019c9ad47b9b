#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>

// A small tmpfs mounted on an existing folder, in a mount namespace of this
// process alone, so that no mount outlives the test (the namespace goes with
// the process). Needs the right to mount (root); Mounted() says whether it
// worked and Error() why not.
class TScratchMount {
public:
    // options as for mount -o, e.g. "size=64k".
    TScratchMount(const QString& folder, const QString& options)
        : m_folder(folder.toLocal8Bit())
    {
        if (!PrivateNamespace()) {
            m_error = QStringLiteral("no private mount namespace: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.toLatin1().constData()) != 0) {
            m_error = QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~TScratchMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TScratchMount(const TScratchMount&) = delete;
    TScratchMount& operator=(const TScratchMount&) = delete;

    bool Mounted() const { return m_mounted; }
    const QString& Error() const { return m_error; }

    // Makes the file system read-only; false when that fails.
    bool RemountReadOnly()
    {
        return m_mounted &&
               ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }

private:
    static bool PrivateNamespace()
    {
        static const bool done = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return done;
    }

    QByteArray m_folder;
    QString m_error;
    bool m_mounted = false;
};
