#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

enum class TPrintOutcome {
    Printed,
    Cancelled, // the user closed the dialog: nothing printed, nothing to say
    Failed,    // the printer could not be started or reported an error
};

// Printing one page through the desktop's print dialog. The program shows
// the real dialog and printer; tests script the outcome and paint into an
// image of the page.
class TPagePrinting {
public:
    // painter: on the page; paper: the whole sheet in the painter's
    // coordinates; layout: the paper and orientation the user chose.
    using TPaint = std::function<void(QPainter& painter, const QRectF& paper, const QPageLayout& layout)>;

    virtual ~TPagePrinting() = default;
    // Shows the print dialog with layout as the preset paper and orientation
    // and documentName as the job's name; after OK, paints the page. Failed
    // with the reason in problem.
    virtual TPrintOutcome PrintPage(const QString& documentName, const QPageLayout& layout, const TPaint& paint,
                                    QString& problem) = 0;
};
