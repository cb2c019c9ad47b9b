// The year window's printing and export through real key presses and
// triggered actions on a window, with the dialogs and the printer scripted.

#include "FixedClock.h"
#include "PagePrinting.h"
#include "RecordedMessageBoxes.h"
#include "ScriptedFileDialogs.h"
#include "Session.h"
#include "YearPageExport.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Records each print asked for, answers from a script and paints the page
// into an image of an A4 sheet at 50 dpi, as a printer would be painted on;
// or, with PdfFile, writes that file as the dialog's PDF printer does.
class TScriptedPrinting : public TPagePrinting {
public:
    TPrintOutcome PrintPage(const QString& documentName, const QPageLayout& layout, const TPaint& paint,
                            const TWritePdf& writePdf, QString& problem) override
    {
        Names.append(documentName);
        Layouts.append(layout);
        if (Outcome == TPrintOutcome::Printed && !PdfFile.isEmpty())
            return writePdf(PdfFile, layout, problem) ? TPrintOutcome::Printed : TPrintOutcome::Failed;
        if (Outcome == TPrintOutcome::Printed) {
            const QSize sheet = layout.fullRectPixels(50).size();
            Page = QImage(sheet, QImage::Format_RGB32);
            Page.fill(Qt::gray);
            QPainter painter(&Page);
            paint(painter, QRectF(QPointF(0, 0), QSizeF(sheet)), layout);
        }
        if (Outcome == TPrintOutcome::Failed)
            problem = QStringLiteral("プリンター Office で印刷できませんでした。");
        return Outcome;
    }

    TPrintOutcome Outcome = TPrintOutcome::Printed;
    QString PdfFile; // the dialog's "PDF ファイルに出力" chosen, into this file
    QStringList Names;
    QList<QPageLayout> Layouts;
    QImage Page;
};

class YearPageExportTest : public testing::Test {
protected:
    TFixedClock m_clock{QDate(2027, 1, 3)};
    TRecordedMessageBoxes m_boxes;
    TSession m_session{m_clock, m_boxes};
    TScriptedFileDialogs m_files;
    TScriptedPrinting m_printing;
    QTemporaryDir m_folder;
    QWidget m_window;
    std::unique_ptr<TYearPageExport> m_export;

    void SetUp() override
    {
        m_session.SetPaths(DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)));
        ASSERT_TRUE(m_session.LoadRules());
        TYearCalendarSettings settings;
        settings.WorkplaceName = QStringLiteral("株式会社サンプル");
        settings.WorkdayMinutes = 480;
        ASSERT_TRUE(m_session.SetYearSettings(settings));
        m_export = std::make_unique<TYearPageExport>(
            m_session, TYearPageExportServices{m_files, m_printing, m_boxes, m_folder.path()}, &m_window);
        m_export->ShowYear(2027, false);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    QByteArray Head(const QString& path, int bytes = 8)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
    }

    // A PDF file's bytes without the time it was made.
    QByteArray Undated(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return QString::fromLatin1(file.readAll())
            .remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")))
            .toLatin1();
    }
};

} // namespace

TEST_F(YearPageExportTest, CtrlPPrintsThePageOnTheChosenPaper)
{
    QTest::keyClick(&m_window, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(m_printing.Names, QStringList{QStringLiteral("2027年 年間カレンダー（令和9年）")});
    // A4 landscape is the dialog's preset.
    EXPECT_EQ(m_printing.Layouts[0].pageSize().id(), QPageSize::A4);
    EXPECT_EQ(m_printing.Layouts[0].orientation(), QPageLayout::Landscape);
    // The page covers the sheet: white paper, no grey left at its middle or corners.
    const QImage& page = m_printing.Page;
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    for (const QPoint p : {QPoint(1, 1), QPoint(page.width() - 2, page.height() - 2), QPoint(page.width() / 2, 3)})
        EXPECT_EQ(page.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    EXPECT_TRUE(m_boxes.Shown.isEmpty());

    // The paper menu's choice is the next preset.
    m_export->PaperMenu()->findChild<QAction*>(QStringLiteral("paperA3"))->trigger();
    m_export->PaperMenu()->findChild<QAction*>(QStringLiteral("portrait"))->trigger();
    QTest::keyClick(&m_window, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(m_printing.Layouts.size(), 2);
    EXPECT_EQ(m_printing.Layouts[1].pageSize().id(), QPageSize::A3);
    EXPECT_EQ(m_printing.Layouts[1].orientation(), QPageLayout::Portrait);
}

TEST_F(YearPageExportTest, PrintingThatFailsSaysWhyAndCancelSaysNothing)
{
    m_printing.Outcome = TPrintOutcome::Cancelled;
    m_export->PrintAction()->trigger();
    EXPECT_TRUE(m_boxes.Shown.isEmpty());
    m_printing.Outcome = TPrintOutcome::Failed;
    m_export->PrintAction()->trigger();
    ASSERT_EQ(m_boxes.Shown.size(), 1);
    EXPECT_EQ(m_boxes.Shown[0].Kind, TMessageKind::Error);
    EXPECT_EQ(m_boxes.Shown[0].Text, QStringLiteral("プリンター Office で印刷できませんでした。"));
}

TEST_F(YearPageExportTest, PrintingIntoAPdfFileWritesThePdfOfTheExport)
{
    // The print dialog's PDF file on A3 portrait is the page's own PDF on that
    // paper, byte for byte, not a painting on the dialog's printer.
    m_export->PaperMenu()->findChild<QAction*>(QStringLiteral("paperA3"))->trigger();
    m_export->PaperMenu()->findChild<QAction*>(QStringLiteral("portrait"))->trigger();
    m_printing.PdfFile = m_folder.filePath(QStringLiteral("printed.pdf"));
    m_export->PrintAction()->trigger();
    EXPECT_TRUE(m_printing.Page.isNull());
    const QString exported = m_folder.filePath(QStringLiteral("exported.pdf"));
    m_files.Answers = {exported};
    m_export->PdfAction()->trigger();
    const QByteArray printed = Undated(m_printing.PdfFile);
    ASSERT_TRUE(printed.startsWith("%PDF-"));
    EXPECT_TRUE(printed.contains("/MediaBox [0 0 842.000000 1191.000000]")) << "A3 portrait in points";
    EXPECT_EQ(printed, Undated(exported));
    EXPECT_TRUE(m_boxes.Shown.isEmpty());

    // A file that cannot be written: the reason with its path, as a printer's failure.
    m_printing.PdfFile = m_folder.filePath(QStringLiteral("no-such-folder/printed.pdf"));
    m_export->PrintAction()->trigger();
    ASSERT_EQ(m_boxes.Shown.size(), 1);
    EXPECT_EQ(m_boxes.Shown[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(m_boxes.Shown[0].Text.contains(m_printing.PdfFile)) << m_boxes.Shown[0].Text.toStdString();
}

TEST_F(YearPageExportTest, PdfAndPngGoToTheFileChosenFromTheDocumentsFolder)
{
    const QString pdf = m_folder.filePath(QStringLiteral("calendar.pdf"));
    const QString png = m_folder.filePath(QStringLiteral("calendar.png"));
    m_files.Answers = {pdf, png};
    m_export->PdfAction()->trigger();
    m_export->PngAction()->trigger();
    ASSERT_EQ(m_files.AskedToSave.size(), 2);
    EXPECT_EQ(m_files.AskedToSave[0].Folder, m_folder.path());
    EXPECT_EQ(m_files.AskedToSave[0].FileName, QStringLiteral("2027年 年間カレンダー.pdf"));
    EXPECT_EQ(m_files.AskedToSave[0].Filters.first().Patterns, QStringLiteral("*.pdf"));
    EXPECT_EQ(m_files.AskedToSave[1].FileName, QStringLiteral("2027年 年間カレンダー.png"));
    EXPECT_EQ(Head(pdf, 5), QByteArray("%PDF-"));
    EXPECT_EQ(Head(png, 4), QByteArray("\x89PNG"));
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(2339, 1654));
    EXPECT_TRUE(m_boxes.Shown.isEmpty());

    // A 年度 names its file so.
    m_export->ShowYear(2027, true);
    m_export->PdfAction()->trigger();
    EXPECT_EQ(m_files.AskedToSave.last().FileName, QStringLiteral("2027年度 年間カレンダー.pdf"));
}

TEST_F(YearPageExportTest, AFileThatCannotBeWrittenIsReportedWithItsPath)
{
    const QString missing = m_folder.filePath(QStringLiteral("no-such-folder/calendar.pdf"));
    m_files.Answers = {missing};
    m_export->PdfAction()->trigger();
    ASSERT_EQ(m_boxes.Shown.size(), 1);
    EXPECT_EQ(m_boxes.Shown[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(m_boxes.Shown[0].Text.contains(missing)) << m_boxes.Shown[0].Text.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    // Cancelled: nothing written, nothing said.
    m_export->PngAction()->trigger();
    EXPECT_EQ(m_boxes.Shown.size(), 1);
}

TEST_F(YearPageExportTest, IncompleteRulesPrintNothing)
{
    TDefinitionPaths paths = DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
    paths[DefinitionFile::Holiday] = m_folder.filePath(QStringLiteral("missing/Holiday.TXT"));
    m_session.SetPaths(paths);
    EXPECT_FALSE(m_session.LoadRules());
    m_boxes.Shown.clear();
    m_files.Answers = {m_folder.filePath(QStringLiteral("calendar.pdf"))};
    QTest::keyClick(&m_window, Qt::Key_P, Qt::ControlModifier);
    m_export->PdfAction()->trigger();
    EXPECT_TRUE(m_printing.Names.isEmpty());
    EXPECT_TRUE(m_files.AskedToSave.isEmpty());
    ASSERT_EQ(m_boxes.Shown.size(), 2);
    EXPECT_TRUE(m_boxes.Shown[0].Text.contains(QStringLiteral("Holiday.TXT")));
}
