/*
 * Stores each problem before forwarding it; Replay reports straight to the target, so a replay
 * adds nothing to the store.
 */
#include "ReplayableDiagnostics.h"

void TReplayableDiagnostics::Report(const TDiagnostic& diagnostic)
{
    m_kept.push_back(diagnostic);
    m_target.Report(diagnostic);
}

void TReplayableDiagnostics::Replay(std::uint32_t times)
{
    for (std::uint32_t t = 0; t < times; ++t)
        for (const TDiagnostic& diagnostic : m_kept)
            m_target.Report(diagnostic);
}
