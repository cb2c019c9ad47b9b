#pragma once

#include "MessageBoxes.h"

#include <cstdint>
#include <utility>
#include <vector>

// Passes messages on to another sink and keeps them, so that the messages
// about one line can be given again for each equal line it stands for
// (TCleanLineRuns). Only for messages with an OK button, as parsers give.
class TReplayableMessages : public TMessageBoxes {
public:
    explicit TReplayableMessages(TMessageBoxes& target)
        : m_target(target)
    {
    }
    TMessageAnswer Show(TMessageKind kind, const QString& text, TMessageButtons buttons) override;
    // Forgets what was kept.
    void Clear() { m_kept.clear(); }
    // Gives everything kept since Clear again, times more times, in order.
    void Replay(std::uint32_t times);

private:
    TMessageBoxes& m_target;
    std::vector<std::pair<TMessageKind, QString>> m_kept;
};
