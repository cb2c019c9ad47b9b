#pragma once

#include <functional>

// Runs a reload so that one asked for while it runs (from inside its own
// messages, a file watcher, an editor that ended) runs right after it, once,
// and never inside it.
class TCoalescedReload {
public:
    explicit TCoalescedReload(std::function<void()> reload)
        : m_reload(std::move(reload))
    {
    }
    // Runs the reload now, or once more after the one running.
    void Request();
    bool IsRunning() const { return m_running; }

private:
    std::function<void()> m_reload;
    bool m_running = false;
    bool m_again = false;
};
