#pragma once

#include "MessageBoxes.h"

class QWidget;

// Real modal message boxes, titled with the program's name.
class TQtMessageBoxes : public TMessageBoxes {
public:
    explicit TQtMessageBoxes(QWidget* parent = nullptr);
    void SetParent(QWidget* parent) { m_parent = parent; }
    TMessageAnswer Show(TMessageKind kind, const QString& text, TMessageButtons buttons) override;
    // Real boxes over window.
    std::unique_ptr<TMessageBoxes> ForWindow(QWidget* window) override;

private:
    QWidget* m_parent;
};
