/*
 * Answers open and save requests with a Qt file dialog run modally.
 */
#pragma once

#include "FileDialogs.h"

class QWidget;

// The toolkit's file-open dialog.
class TQtFileDialogs : public TFileDialogs {
public:
    explicit TQtFileDialogs(QWidget* parent = nullptr);
    void SetParent(QWidget* parent) { m_parent = parent; }
    std::optional<QString> OpenFileName(const TOpenFileRequest& request) override;
    std::optional<QString> SaveFileName(const TOpenFileRequest& request) override;

private:
    // Read at each request, so SetParent takes effect from the next dialog.
    QWidget* m_parent;
};
