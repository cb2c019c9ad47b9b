/*
 * Turns the year on display into a printed sheet or a saved file. ShowYear and the paper menu only
 * store state (m_year, m_fiscal, m_setup); Print and Export read it when triggered. Both first
 * call MakeContent, which gathers the page from the session or reports why it cannot, and they
 * stop there on failure. Export then writes with m_setup, while Print only offers m_setup to the
 * print dialog and draws with the layout that comes back.
 */
#include "YearPageExport.h"

#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "PagePrinting.h"
#include "Session.h"
#include "YearPage.h"
#include "YearPageBuilder.h"
#include "YearPageWriter.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QPageSize>
#include <QWidget>

namespace {

// Margins are zero, so the layout's paintable area is the whole sheet. SetupOf is the way back,
// and both must change together if TPageSetup gains another paper.
QPageLayout LayoutOf(const TPageSetup& setup)
{
    return QPageLayout(QPageSize(setup.Paper == TPaperSize::A3 ? QPageSize::A3 : QPageSize::A4),
                       setup.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF());
}

// The page on the paper the print dialog chose: A3 as A3, any other sheet
// with A4's layout, scaled to fit and centred.
TPageSetup SetupOf(const QPageLayout& layout)
{
    TPageSetup setup;
    setup.Paper = layout.pageSize().id() == QPageSize::A3 ? TPaperSize::A3 : TPaperSize::A4;
    setup.Portrait = layout.orientation() == QPageLayout::Portrait;
    return setup;
}

// The largest rectangle with the page's proportions inside paper, centred. A 297 × 210 page on a
// 594 × 500 area at the origin grows by the smaller factor, 2, to 594 × 420 and starts at (0, 40),
// leaving equal strips above and below.
QRectF Fitted(const QSizeF& page, const QRectF& paper)
{
    const QSizeF size = page.scaled(paper.size(), Qt::KeepAspectRatio);
    return QRectF(paper.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

// The window owns this object, the actions and the menu. The session and the services' references
// are not owned and must outlive it.
TYearPageExport::TYearPageExport(TSession& session, const TYearPageExportServices& services, QWidget* window)
    : QObject(window)
    , m_session(session)
    , m_services(services)
    , m_window(window)
    , m_print(new QAction(QStringLiteral("印刷...(&P)"), window))
    , m_pdf(new QAction(QStringLiteral("PDF...(&D)"), window))
    , m_png(new QAction(QStringLiteral("PNG...(&G)"), window))
    , m_paperMenu(new QMenu(QStringLiteral("用紙(&U)"), window))
{
    m_print->setObjectName(QStringLiteral("printAction"));
    m_pdf->setObjectName(QStringLiteral("pdfAction"));
    m_png->setObjectName(QStringLiteral("pngAction"));
    m_paperMenu->setObjectName(QStringLiteral("paperMenu"));
    m_print->setShortcut(QKeySequence::Print);
    window->addAction(m_print);
    window->addAction(m_pdf);
    window->addAction(m_png);
    connect(m_print, &QAction::triggered, this, &TYearPageExport::Print);
    connect(m_pdf, &QAction::triggered, this, [this] { Export(TPageFormat::Pdf); });
    connect(m_png, &QAction::triggered, this, [this] { Export(TPageFormat::Png); });

    // Adds one checkable entry to the menu and to its group; apply is the change that entry makes
    // to m_setup. The handler copies apply, since the parameter is gone once the constructor
    // returns.
    const auto choice = [this](QActionGroup* group, const QString& caption, const char* name, bool checked,
                               auto apply) {
        QAction* action = m_paperMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setChecked(checked);
        group->addAction(action);
        // Connected after setChecked, so the initial check marks do not touch m_setup: its own
        // defaults must agree with the entries passed as checked. Choosing A3 toggles two actions,
        // A4 off and A3 on, and the test of on lets only the second write.
        connect(action, &QAction::toggled, this, [this, apply](bool on) {
            if (on)
                apply(m_setup);
        });
    };
    auto* paper = new QActionGroup(this);
    choice(paper, QStringLiteral("A4"), "paperA4", true, [](TPageSetup& s) { s.Paper = TPaperSize::A4; });
    choice(paper, QStringLiteral("A3"), "paperA3", false, [](TPageSetup& s) { s.Paper = TPaperSize::A3; });
    m_paperMenu->addSeparator();
    auto* orientation = new QActionGroup(this);
    choice(orientation, QStringLiteral("横向き"), "landscape", true, [](TPageSetup& s) { s.Portrait = false; });
    choice(orientation, QStringLiteral("縦向き"), "portrait", false, [](TPageSetup& s) { s.Portrait = true; });
}

// Must be called before the first print or export, as m_year is 0 until then, and again whenever
// the window changes its year.
void TYearPageExport::ShowYear(int year, bool fiscal)
{
    m_year = year;
    m_fiscal = fiscal;
}

bool TYearPageExport::MakeContent(TYearPageContent& content)
{
    // Never a page of incomplete rules: it would show wrong rest days as right.
    if (!m_session.RulesProblem().isEmpty()) {
        m_services.Messages.Error(m_session.RulesProblem() + QStringLiteral("\n年間カレンダーを印刷できません。"));
        return false;
    }
    // Read afresh for each page, so changed year settings show in the next print or export without
    // any notification.
    const TYearCalendarSettings& settings = m_session.YearSettings();
    TYearPageRequest request;
    request.Year = m_year;
    request.Fiscal = m_fiscal;
    request.StartMonth = settings.FiscalStartMonth;
    request.WorkMinutes = settings.WorkdayMinutes;
    request.Workplace = settings.WorkplaceName;
    QString problem;
    if (!BuildYearPageContent(m_session, request, content, problem)) {
        m_services.Messages.Error(problem);
        return false;
    }
    return true;
}

// The name proposed in the save dialog: 2025 as a fiscal year in PDF gives "2025年度 年間カレンダー.pdf",
// as a calendar year "2025年 年間カレンダー.pdf".
QString TYearPageExport::FileName(TPageFormat format) const
{
    const QString extension = format == TPageFormat::Png ? QStringLiteral("png")
        : format == TPageFormat::Svg                     ? QStringLiteral("svg")
                                                         : QStringLiteral("pdf");
    return QStringLiteral("%1%2 年間カレンダー.%3")
        .arg(m_year)
        .arg(m_fiscal ? QStringLiteral("年度") : QStringLiteral("年"), extension);
}

void TYearPageExport::Print()
{
    TYearPageContent content;
    if (!MakeContent(content))
        return;
    QString problem;
    // PrintPage gets two ways to produce the page: one paints on a given sheet, the other writes a
    // PDF to a path. Both capture the local content by reference, so they may run only until this
    // function returns.
    const TPrintOutcome outcome = m_services.Printing.PrintPage(
        content.Title, LayoutOf(m_setup),
        [&content](QPainter& painter, const QRectF& paper, const QPageLayout& layout) {
            // Taken from the layout handed in rather than from m_setup, so a paper changed in the
            // print dialog takes effect, while the menu's choice stays as it was.
            const TPageSetup setup = SetupOf(layout);
            TYearPage(content, setup).Paint(painter, Fitted(TYearPage::PaperMillimetres(setup), paper));
        },
        [&content](const QString& path, const QPageLayout& layout, QString& why) {
            return WriteYearPageFile(content, SetupOf(layout), TPageFormat::Pdf, QDir::toNativeSeparators(path), why);
        },
        problem);
    // Only Failed brings a message; any other outcome ends silently.
    if (outcome == TPrintOutcome::Failed)
        m_services.Messages.Error(problem);
}

void TYearPageExport::Export(TPageFormat format)
{
    // Built before the file dialog opens, so a problem with the rules or the page is reported
    // before the user has picked a name.
    TYearPageContent content;
    if (!MakeContent(content))
        return;
    TOpenFileRequest request;
    request.Folder = m_services.DocumentsFolder;
    request.FileName = FileName(format);
    if (format == TPageFormat::Png) {
        request.Title = QStringLiteral("年間カレンダーを PNG で保存");
        request.Filters = {{QStringLiteral("PNG 画像"), QStringLiteral("*.png")}};
    } else {
        request.Title = QStringLiteral("年間カレンダーを PDF で保存");
        request.Filters = {{QStringLiteral("PDF 文書"), QStringLiteral("*.pdf")}};
    }
    const std::optional<QString> path = m_services.Files.SaveFileName(request);
    if (!path)
        return;
    // The format the dialog was opened for, whatever extension was typed.
    QString problem;
    if (!WriteYearPageFile(content, m_setup, format, QDir::toNativeSeparators(*path), problem))
        m_services.Messages.Error(problem);
}
