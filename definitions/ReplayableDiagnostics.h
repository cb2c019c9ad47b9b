#pragma once

#include "DiagnosticSink.h"

#include <cstdint>
#include <vector>

// Passes problems on to another sink and keeps them, so that the problems
// about one line can be given again for each equal line it stands for
// (TCleanLineRuns).
class TReplayableDiagnostics : public TDiagnosticSink {
public:
    explicit TReplayableDiagnostics(TDiagnosticSink& target)
        : m_target(target)
    {
    }
    void Report(const TDiagnostic& diagnostic) override;
    // Forgets what was kept.
    void Clear() { m_kept.clear(); }
    // Gives everything kept since Clear again, times more times, in order.
    void Replay(std::uint32_t times);

private:
    TDiagnosticSink& m_target;
    std::vector<TDiagnostic> m_kept;
};
