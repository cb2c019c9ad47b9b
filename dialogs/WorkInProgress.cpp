#include "WorkInProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <thread>
#include <utility>

TWorkInProgress::TWorkInProgress(QWidget* parent, QString label)
    : m_parent(parent)
    , m_label(std::move(label))
{
}

bool TWorkInProgress::Run(const std::function<void(const std::atomic<bool>& cancelled)>& work)
{
    std::atomic<bool> cancelled{false};
    QEventLoop loop;
    // A busy indicator (no steps): how far a comparison has come is not known.
    QProgressDialog progress(m_label, QStringLiteral("キャンセル"), 0, 0, m_parent);
    progress.setWindowTitle(QStringLiteral("Quorvane"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(kShowAfterMs);
    // Without steps to set, the dialog never shows itself: shown after the
    // time, unless the work has ended by then.
    progress.hide();
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &progress, [&progress] { progress.show(); });
    show.start(kShowAfterMs);
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&cancelled] { cancelled = true; });
    // Posted to this thread's loop, so it ends the loop even when the work
    // ends before the loop runs.
    std::thread worker([&work, &cancelled, &loop] {
        work(cancelled);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    progress.hide();
    return !cancelled;
}
