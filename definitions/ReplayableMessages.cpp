/*
 * Stores the kind and text of each message and returns the target's answer; Replay shows them
 * again and drops the answers.
 */
#include "ReplayableMessages.h"

TMessageAnswer TReplayableMessages::Show(TMessageKind kind, const QString& text, TMessageButtons buttons)
{
    m_kept.emplace_back(kind, text);
    return m_target.Show(kind, text, buttons);
}

void TReplayableMessages::Replay(std::uint32_t times)
{
    for (std::uint32_t t = 0; t < times; ++t)
        for (const auto& [kind, text] : m_kept)
            m_target.Show(kind, text, TMessageButtons::Ok);
}
