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
    // Writes the page as a PDF file at path on the paper of layout: what the
    // dialog's printing into a PDF file does, so that the file is the same
    // as the page's own PDF export (whose text searches and copies as drawn,
    // which the printer's PDF output does not keep for the CJK fonts). False
    // with the reason (the path named) in problem.
    using TWritePdf = std::function<bool(const QString& path, const QPageLayout& layout, QString& problem)>;

    virtual ~TPagePrinting() = default;
    // Shows the print dialog with layout as the preset paper and orientation
    // and documentName as the job's name; after OK, paints the page on the
    // printer, or, when the user chose the dialog's PDF file, writes it with
    // writePdf. Failed with the reason in problem.
    virtual TPrintOutcome PrintPage(const QString& documentName, const QPageLayout& layout, const TPaint& paint,
                                    const TWritePdf& writePdf, QString& problem) = 0;
};
