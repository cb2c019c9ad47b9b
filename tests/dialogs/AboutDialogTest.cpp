// The about dialog, driven through real key and mouse events.

#include "AboutDialog.h"
#include "RecordingDocumentOpener.h"
#include "ui_AboutDialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture for each test, so no test sees the opener's list or the dialog
// state of another. The members are in a required order: the dialog is constructed from the opener
// and the guide path, so it comes last, and it is destroyed first.
class AboutDialogTest : public testing::Test {
protected:
    TRecordingDocumentOpener m_opener;
    const QString m_guide = QStringLiteral("/opt/quorvane/share/quorvane/guide.html");
    std::unique_ptr<TAboutDialog> m_dialog = std::make_unique<TAboutDialog>(m_opener, QStringLiteral("3.4.0.17"), m_guide);

    // The method has the same name as the namespace Ui. That works because a name before :: is
    // looked up only among namespaces and types, so Ui::TAboutDialog still means the generated
    // class.
    Ui::TAboutDialog& Ui() { return m_dialog->Controls(); }

    // A failed assertion leaves only this method, not the test that called it, so the test goes on
    // with a dialog that may not be exposed.
    void Open()
    {
        m_dialog->open(); // modal, without blocking the test
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
};

} // namespace

TEST_F(AboutDialogTest, ShowsTheProgramAndItsVersion)
{
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Quorvane - このプログラムについて"));
    EXPECT_EQ(Ui().ProductName->text(), QStringLiteral("Quorvane - 期間内の平日・休日を数える"));
    EXPECT_EQ(Ui().Version->text(), QStringLiteral("Version 3.4"));
    EXPECT_TRUE(Ui().Copyright->text().contains(QStringLiteral("KELMBRAT")));
    EXPECT_TRUE(m_dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(m_dialog->height(), 200);
    EXPECT_GE(m_dialog->width(), 320); // the title may need more (TheTitleHasRoomInTheTitleBar)
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize()); // not sizeable
    EXPECT_EQ(Ui().Icon1->size(), QSize(48, 48));
    EXPECT_FALSE(Ui().Icon1->pixmap().isNull());
    EXPECT_EQ(m_dialog->font().pixelSize(), 12);
    EXPECT_TRUE(Ui().OKButton->isDefault());
    EXPECT_FALSE(m_dialog->isVisible()); // created hidden
}

// An empty version string shows the largest values the two parts can take: 65535 for 16 bits and
// 255 for 8 bits.
TEST_F(AboutDialogTest, NoVersionReadsAllBitsSet)
{
    TAboutDialog dialog(m_opener, QString(), m_guide);
    EXPECT_EQ(dialog.Controls().Version->text(), QStringLiteral("Version 65535.255"));
}

TEST_F(AboutDialogTest, LabelsShowTheirWholeText)
{
    for (QLabel* label : {Ui().ProductName, Ui().Version, Ui().Copyright, Ui().URL}) {
        SCOPED_TRACE(label->objectName().toStdString());
        // Measured with the label's own font, so a substituted font that is wider than the layout
        // allows makes the test fail.
        const QSize text = label->fontMetrics().size(Qt::TextSingleLine, label->text());
        EXPECT_GE(label->width(), text.width());
        EXPECT_GE(label->height(), text.height());
        EXPECT_LE(label->geometry().right(), Ui().Panel1->width());
    }
}

TEST_F(AboutDialogTest, OkEnterEscAndCloseButtonCloseIt)
{
    const struct {
        const char* Name;
        // A plain function pointer is enough because the lambdas capture nothing; the dialog comes
        // in as the parameter.
        void (*Close)(TAboutDialog&);
    } kCases[] = {
        {"Enter", [](TAboutDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"keypad Enter", [](TAboutDialog& d) { QTest::keyClick(&d, Qt::Key_Enter); }},
        {"Esc", [](TAboutDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"OK", [](TAboutDialog& d) { QTest::mouseClick(d.Controls().OKButton, Qt::LeftButton); }},
        {"close button", [](TAboutDialog& d) { d.close(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        // The same dialog is opened again in each round, so this also checks that the focus
        // returns to OK after each way of closing.
        Open();
        ASSERT_TRUE(Ui().OKButton->hasFocus());
        c.Close(*m_dialog);
        QTRY_VERIFY(!m_dialog->isVisible());
        // Esc in a plain QDialog gives Rejected. Here all five ways must give Accepted.
        EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(m_opener.Opened.isEmpty());
}

TEST_F(AboutDialogTest, LinkIsUnderlinedExactlyWhileTheMouseIsOverIt)
{
    Open();
    EXPECT_FALSE(Ui().URL->font().underline());
    EXPECT_EQ(Ui().URL->cursor().shape(), Qt::PointingHandCursor);
    // The second round shows that the underline comes back after it has been removed once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseMove(Ui().URL, QPoint(5, Ui().URL->height() / 2));
        QTRY_VERIFY(Ui().URL->font().underline());
        EXPECT_EQ(Ui().URL->font().pixelSize(), 12); // the other styles stay
        // A point near the lower right corner, inside the panel but off the link.
        QTest::mouseMove(Ui().Panel1, QPoint(Ui().Panel1->width() - 10, Ui().Panel1->height() - 6));
        QTRY_VERIFY(!Ui().URL->font().underline());
    }
}

TEST_F(AboutDialogTest, ClickOnTheLinkOpensTheGuideAndTheDialogStays)
{
    Open();
    QTest::mouseClick(Ui().URL, Qt::LeftButton, {}, QPoint(5, Ui().URL->height() / 2));
    EXPECT_EQ(m_opener.Opened, QStringList{m_guide});
    EXPECT_TRUE(m_dialog->isVisible());

    // No program for the guide: nothing is said, the dialog stays open.
    m_opener.Outcome = TOpenOutcome::NoProgram;
    QTest::mouseClick(Ui().URL, Qt::LeftButton, {}, QPoint(5, Ui().URL->height() / 2));
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(m_opener.Opened, (QStringList{m_guide, m_guide}));
    EXPECT_TRUE(m_dialog->isVisible());

    // A click elsewhere in the panel opens nothing.
    QTest::mouseClick(Ui().Panel1, Qt::LeftButton, {}, QPoint(Ui().Panel1->width() - 10, Ui().Panel1->height() - 6));
    EXPECT_EQ(m_opener.Opened.size(), 2);
}

// An empty path means there is no guide, so the opener must not even be asked.
TEST_F(AboutDialogTest, WithoutAnInstalledGuideTheLinkDoesNothing)
{
    TAboutDialog dialog(m_opener, QStringLiteral("1.300"), QString());
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The second part keeps only its low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(dialog.Controls().Version->text(), QStringLiteral("Version 1.44"));
    QTest::mouseClick(dialog.Controls().URL, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m_opener.Opened.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AboutDialogTest, TabReachesTheGuideLinkAndEnterOrSpaceOpensIt)
{
    // We used to leave the link to the mouse: Tab went from OK to OK.
    Open();
    ASSERT_TRUE(Ui().OKButton->hasFocus());
    // The key goes to whichever widget has the focus, as from a real keyboard, so the test follows
    // the actual tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(Ui().URL->hasFocus());
    EXPECT_TRUE(Ui().URL->font().underline()); // where the keyboard is
    QTest::keyClick(Ui().URL, Qt::Key_Return);
    EXPECT_EQ(m_opener.Opened, QStringList{m_guide});
    EXPECT_TRUE(m_dialog->isVisible()); // Enter on the link is not OK's
    QTest::keyClick(Ui().URL, Qt::Key_Space);
    EXPECT_EQ(m_opener.Opened.size(), 2);
    // The link and OK are the only two stops, so Tab leads back to OK.
    QTest::keyClick(Ui().URL, Qt::Key_Tab);
    EXPECT_TRUE(Ui().OKButton->hasFocus());
    EXPECT_FALSE(Ui().URL->font().underline());
    QTest::keyClick(Ui().OKButton, Qt::Key_Return);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(AboutDialogTest, TheTitleHasRoomInTheTitleBar)
{
    // The design's 320 pixels cut "Quorvane - このプログラムについて" on the title bar.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    EXPECT_GE(m_dialog->width(), QFontMetrics(titleFont).horizontalAdvance(TAboutDialog::Title()) + 100);
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize());
    // The contents stay centred.
    EXPECT_LE(std::abs(Ui().Panel1->geometry().center().x() - m_dialog->width() / 2), 1);
    // One pixel of tolerance for integer rounding: a button 80 wide at x = 120 covers 120 to 199,
    // and its centre is 159, while half of a width of 320 is 160.
    EXPECT_LE(std::abs(Ui().OKButton->geometry().center().x() - m_dialog->width() / 2), 1);
}
