#include "QtPagePrinting.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

TQtPagePrinting::TQtPagePrinting(QWidget* parent)
    : m_parent(parent)
{
}

TPrintOutcome TQtPagePrinting::PrintPage(const QString& documentName, const QPageLayout& layout,
                                         const TPaint& paint, const TWritePdf& writePdf, QString& problem)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setPageLayout(layout);
    // The page keeps its own margins; the sheet is the painter's whole area.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, m_parent);
    // One page: no range, no current page, no selection to offer.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return TPrintOutcome::Cancelled;
    // The dialog's "PDF ファイルに出力" (a printer of the print server reports
    // the native format): the page's own PDF, not the printer's.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdf(printer.outputFileName(), printer.pageLayout(), problem) ? TPrintOutcome::Printed
                                                                                 : TPrintOutcome::Failed;
    QPainter painter;
    if (!painter.begin(&printer)) {
        problem = QStringLiteral("プリンター %1 で印刷を始められません。").arg(printer.printerName());
        return TPrintOutcome::Failed;
    }
    paint(painter, printer.paperRect(QPrinter::DevicePixel), printer.pageLayout());
    painter.end();
    if (printer.printerState() == QPrinter::Error) {
        problem = QStringLiteral("プリンター %1 で印刷できませんでした。").arg(printer.printerName());
        return TPrintOutcome::Failed;
    }
    return TPrintOutcome::Printed;
}
