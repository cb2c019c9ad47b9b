/*
 * Launches detached programs and reports their end through Finished. Start passes the new pid to
 * WatchEnd, which waits on a process descriptor, queues the signal if the process is already gone,
 * or else polls. Each of these paths needs a running event loop to deliver Finished.
 */
#include "ProcessLauncher.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A descriptor that becomes readable when the process ends (Linux 5.3 and
// later); -1 when the system cannot give one.
int OpenProcessDescriptor(qint64 pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

TDetachedProcessLauncher::~TDetachedProcessLauncher()
{
    for (QSocketNotifier* notifier : findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly)) {
        // The activated handler disables its notifier before closing the descriptor, so one still
        // awaiting deleteLater is skipped here and its descriptor is not closed twice.
        if (notifier->isEnabled()) {
            notifier->setEnabled(false);
            ::close(static_cast<int>(notifier->socket()));
        }
    }
}

qint64 TDetachedProcessLauncher::Start(const QStringList& argv, QString* error)
{
    if (argv.isEmpty() || argv.front().isEmpty()) {
        if (error)
            *error = QStringLiteral("no program");
        return 0;
    }
    QProcess process;
    process.setProgram(argv.front());
    process.setArguments(argv.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) {
        if (error)
            *error = process.errorString();
        return 0;
    }
    WatchEnd(pid);
    return pid;
}

void TDetachedProcessLauncher::WatchEnd(qint64 pid)
{
    const int fd = OpenProcessDescriptor(pid);
    if (fd >= 0) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, fd, pid] {
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(fd);
            emit Finished(pid);
        });
        return;
    }
    if (errno == ESRCH) { // already gone
        // The zero timer fires from the event loop, after Start has returned the id that the
        // receiver must match.
        QTimer::singleShot(0, this, [this, pid] { emit Finished(pid); });
        return;
    }
    // No process descriptors: look whether the process is still there.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, pid] {
        // Signal 0 only probes. A failure such as EPERM still means the process exists, so only
        // ESRCH ends the polling.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            return;
        poll->stop();
        poll->deleteLater();
        emit Finished(pid);
    });
    poll->start(500);
}
