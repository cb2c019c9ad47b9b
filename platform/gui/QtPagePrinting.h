#pragma once

#include "PagePrinting.h"

class QWidget;

// The toolkit's print dialog (the desktop's, through the platform's print
// support: CUPS on Linux) and printer.
class TQtPagePrinting : public TPagePrinting {
public:
    explicit TQtPagePrinting(QWidget* parent = nullptr);
    void SetParent(QWidget* parent) { m_parent = parent; }
    TPrintOutcome PrintPage(const QString& documentName, const QPageLayout& layout, const TPaint& paint,
                            const TWritePdf& writePdf, QString& problem) override;

private:
    QWidget* m_parent;
};
