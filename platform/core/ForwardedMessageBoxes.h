#pragma once

#include "MessageBoxes.h"

// Boxes shown by other boxes, whatever window they are asked for.
class TForwardedMessageBoxes : public TMessageBoxes {
public:
    explicit TForwardedMessageBoxes(TMessageBoxes& to)
        : m_to(to)
    {
    }
    TMessageAnswer Show(TMessageKind kind, const QString& text, TMessageButtons buttons) override
    {
        return m_to.Show(kind, text, buttons);
    }

private:
    TMessageBoxes& m_to;
};
