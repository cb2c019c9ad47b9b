#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// Runs a long piece of work on a thread of its own while the window's thread
// goes on handling its events (painting, the session's file watch), and
// returns when the work has ended. When the work takes longer than
// kShowAfterMs, a modal progress dialog titled "Quorvane" says what is being
// done and offers "キャンセル": the work is then asked to stop (the flag it is
// given is set) and is waited for. The work must share nothing with the
// window's thread that this thread changes meanwhile (copies, or data left
// alone until Run returns).
class TWorkInProgress {
public:
    // How long the work runs before the progress dialog shows.
    static constexpr int kShowAfterMs = 400;

    // The dialog is a child of parent; label says what is being done.
    TWorkInProgress(QWidget* parent, QString label);

    // True when the work ran to its end, false when it was cancelled.
    bool Run(const std::function<void(const std::atomic<bool>& cancelled)>& work);

private:
    QWidget* m_parent;
    QString m_label;
};
