#pragma once

#include "MessageBoxes.h"

// Counts the messages and shows nothing (for benchmarks).
class TSilentMessageBoxes : public TMessageBoxes {
public:
    TMessageAnswer Show(TMessageKind, const QString&, TMessageButtons) override
    {
        ++Count;
        return TMessageAnswer::Ok;
    }
    int Count = 0;
};
