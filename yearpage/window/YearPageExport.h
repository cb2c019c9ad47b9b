#pragma once

#include "PageFormat.h"
#include "YearPageContent.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class TFileDialogs;
class TMessageBoxes;
class TPagePrinting;
class TSession;

struct TYearPageExportServices {
    TFileDialogs& Files;
    TPagePrinting& Printing;
    TMessageBoxes& Messages;
    QString DocumentsFolder; // where the file dialog opens (the user's documents folder)
};

// The year window's printing and export of its page (TYearPage): 印刷...
// (Ctrl+P) through the desktop's print dialog, PDF... and PNG... to a file
// chosen in a file dialog, and the paper of the exports (A4 or A3, landscape
// or portrait; A4 landscape at first, and the print dialog's preset). The
// page shows the year or 年度 the window shows, by the session's rules and
// its year settings (start month, hours of a working day, workplace's name).
// The actions are the window's own (QWidget::addAction), so their shortcuts
// work wherever the focus is in it.
class TYearPageExport : public QObject {
    Q_OBJECT
public:
    TYearPageExport(TSession& session, const TYearPageExportServices& services, QWidget* window);

    // The year or 年度 the window shows.
    void ShowYear(int year, bool fiscal);

    QAction* PrintAction() const { return m_print; }
    QAction* PdfAction() const { return m_pdf; }
    QAction* PngAction() const { return m_png; }
    // 用紙: A4, A3, 横, 縦 as two groups of checkable actions.
    QMenu* PaperMenu() const { return m_paperMenu; }
    const TPageSetup& Setup() const { return m_setup; }

    // What the actions do; each says why when it fails and then writes nothing.
    void Print();
    void Export(TPageFormat format);

private:
    bool MakeContent(TYearPageContent& content);
    QString FileName(TPageFormat format) const;

    TSession& m_session;
    TYearPageExportServices m_services;
    QWidget* m_window;
    int m_year = 0;
    bool m_fiscal = false;
    TPageSetup m_setup;
    QAction* m_print;
    QAction* m_pdf;
    QAction* m_png;
    QMenu* m_paperMenu;
};
