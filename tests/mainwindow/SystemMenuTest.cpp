// The window's own menu on the real window: how it opens, its items and what
// each command does.

#include "DefinitionEditing.h"
#include "FakeAssociations.h"
#include "FakeProcessLauncher.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "StartedProgram.h"
#include "HintSwitch.h"
#include "IniFile.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "SystemMenu.h"
#include "TestMainWindowServices.h"
#include "MainWindowControls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts the real main window on a temporary data folder, a fixed date and fakes for message
// boxes, file associations and process launching, then drives its menu with mouse and key events.
// SetUp builds the window and waits until it is active; the tests act through RightClick, Choose
// or direct key events and read the outcome from widgets, signals, the recorded launcher calls or
// the settings file. The model and the fakes are declared before m_form, so they outlive the
// window built on them. The saved settings are read after the window has closed, since closing
// writes them.
class SystemMenuTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    // The expected day counts depend on this date: from 2026-12-16 to 2027-04-01 is 15 + 31 + 28 +
    // 31 + 1 = 106 days.
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TFakeAssociations m_associations{QStringLiteral("/usr/bin/editor")};
    TFakeProcessLauncher m_launcher;
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TStartedProgram m_form;

    // Ends in a slash, so callers append a file name directly.
    QString DataFolder() const { return m_root.filePath(QStringLiteral("data/")); }

    void SetUp() override
    {
        TProgramServices services = TestMainWindowServices(m_messages, m_clock, m_associations, DataFolder());
        // Must be set before the program is built from services on the next line; otherwise the
        // edit commands would not reach this fixture's launcher.
        services.Launcher = &m_launcher;
        m_form = TStartedProgram(*m_model, services);
        m_form->show();
        m_form->activateWindow();
        // Focus and key checks need an active window, and activation arrives asynchronously from
        // the window system.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    TMainWindowControls Ui() const { return FindControls(*m_form); }
    // Looks the menu up on each call, so it needs a live m_form; it still works after the window
    // is closed, but not after m_form.reset().
    QMenu* Menu() { return (*m_form->findChild<TSystemMenu*>()).Menu(); }
    QAction* Item(int command) { return (*m_form->findChild<TSystemMenu*>()).Item(command); }

    // A right-click at pos (window coordinates), delivered to the widget
    // under it and passed up as the application passes it.
    void RightClick(const QPoint& pos)
    {
        QWidget* target = m_form->childAt(pos);
        // childAt returns null where no child widget lies, which makes the window itself the
        // target; mapFrom then leaves pos unchanged.
        if (!target)
            target = m_form.get();
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(m_form.get(), pos),
                                m_form->mapToGlobal(pos));
        // sendEvent delivers synchronously, so the menu's visibility can be checked as soon as
        // RightClick returns.
        QApplication::sendEvent(target, &event);
    }

    // Opens the menu from the icon and chooses an item by its access key.
    void Choose(Qt::Key accessKey)
    {
        QTest::mouseClick((*m_form->findChild<TSystemMenu*>()).IconButton(), Qt::LeftButton);
        // The key must not be sent before the popup is on screen. A failed ASSERT_TRUE returns
        // from Choose alone, and the test body carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu()));
        QTest::keyClick(Menu(), accessKey);
        QTRY_VERIFY(!Menu()->isVisible());
    }

    // The default "missing" keeps an absent file or key apart from a stored "0" or "1".
    QString SavedShowHint()
    {
        TIniFile ini;
        ini.Load(DataFolder() + QStringLiteral("Quorvane.INI"));
        return ini.ReadString(QStringLiteral("Option"), QStringLiteral("ShowHint"), QStringLiteral("missing"));
    }
};

TEST_F(SystemMenuTest, ItemsInOrderWithTheirAccessKeysAndValues)
{
    const struct {
        const char* Caption; // empty: a separator
        int Command;
    } kItems[] = {
        {"閉じる(&C)", TSystemMenu::Close},
        {"", 0},
        {"特別日の編集...(&E)", 50},
        {"祝日の編集...(&H)", 51},
        {"春分の日の編集...(&N)", 52},
        {"秋分の日の編集...(&U)", 53},
        {"祝日一覧と照合...(&V)", 57},
        {"年間カレンダー...(&Y)", TSystemMenu::YearCalendar},
        {"", 0},
        {"オプション...(&O)", 54},
        {"ヒント表示(&T)", 55},
        {"", 0},
        {"このプログラムについて(&A)", 56},
    };
    const QList<QAction*> actions = Menu()->actions();
    // Has to be an ASSERT: the loop indexes kItems by the action's position, so a longer menu
    // would read past the table.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(kItems)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        const QString caption = QString::fromUtf8(kItems[i].Caption);
        EXPECT_EQ(actions[i]->isSeparator(), caption.isEmpty());
        // Separators carry no command, so the 0 in their rows is never compared.
        if (caption.isEmpty())
            continue;
        EXPECT_EQ(actions[i]->text(), caption);
        EXPECT_EQ(actions[i]->data().toInt(), kItems[i].Command);
        EXPECT_TRUE(actions[i]->isEnabled());
        // Command 55, the hint item, is the one row expected to be checkable.
        EXPECT_EQ(actions[i]->isCheckable(), kItems[i].Command == 55);
    }
    EXPECT_TRUE(Item(55)->isChecked());
    EXPECT_EQ(Item(TSystemMenu::Close)->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
}

TEST_F(SystemMenuTest, ARightClickOpensItOnTheBackgroundOnly)
{
    const QPoint icon = (*m_form->findChild<TSystemMenu*>()).IconButton()->geometry().center();
    const struct {
        const char* Where;
        QPoint Pos;
        bool Opens;
    } kCases[] = {
        {"margin left of the controls", QPoint(5, 120), true},
        {"between the result panel and the pickers", QPoint(160, 98), true},
        {"on the result label", Ui().LabelWorkday->geometry().center() + Ui().PanelMessage->pos(), true},
        {"on the check-box panel beside the boxes",
         Ui().PanelCheckBox->pos() + QPoint(Ui().PanelCheckBox->width() - 4, 3), true},
        {"on a check box", Ui().CountStartDayBox->geometry().center() + Ui().PanelCheckBox->pos(), false},
        {"on the icon", icon, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Where);
        RightClick(c.Pos);
        EXPECT_EQ(Menu()->isVisible(), c.Opens);
        if (c.Opens) {
            EXPECT_EQ(Menu()->pos(), m_form->mapToGlobal(c.Pos));
        }
        // Closes the menu before the next case; one left open would make the cases that expect no
        // menu fail.
        Menu()->hide();
    }
}

TEST_F(SystemMenuTest, TheMenuButtonAtTheTopLeftAndF10OpenIt)
{
    QToolButton* icon = (*m_form->findChild<TSystemMenu*>()).IconButton();
    // A button that says what it is, not a second program icon under the
    // title bar's (which opens the window manager's menu).
    EXPECT_EQ(icon->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(icon->height(), 16);
    EXPECT_TRUE(icon->icon().isNull());
    EXPECT_TRUE(icon->text().startsWith(QStringLiteral("メニュー")));
    EXPECT_GE(icon->width(), icon->fontMetrics().horizontalAdvance(icon->text()));
    // QRect::bottom() is top + height - 1, here 0 + 16 - 1 = 15, so the button must not reach down
    // over the result panel.
    EXPECT_LE(icon->geometry().bottom(), Ui().PanelMessage->y());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(icon);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("メニュー"));
    EXPECT_TRUE(m_form->toolTip().contains(QStringLiteral("「メニュー」ボタン")));
    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_TRUE(Menu()->isVisible());
    // The menu hangs from the button's lower left corner: y = 16 is the button's height.
    EXPECT_EQ(Menu()->pos(), icon->mapToGlobal(QPoint(0, 16)));
    // Hidden first, so that the visibility checked next can come only from F10.
    Menu()->hide();

    QTest::keyClick(m_form.get(), Qt::Key_F10);
    EXPECT_TRUE(Menu()->isVisible());
    EXPECT_EQ(Menu()->activeAction(), Item(TSystemMenu::Close)); // ready for the arrow keys and Enter
    QTest::keyClick(Menu(), Qt::Key_Escape);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_TRUE(m_form->isVisible());

    // Tab reaches the button (we used to leave it to the mouse); Enter and Space open the menu.
    Ui().IgnoreNationalBox->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Ui().IgnoreNationalBox, Qt::Key_Tab);
    EXPECT_TRUE(icon->hasFocus());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        QTest::keyClick(icon, key);
        QTRY_VERIFY(Menu()->isVisible());
        QTest::keyClick(Menu(), Qt::Key_Escape);
        QTRY_VERIFY(!Menu()->isVisible());
    }
}

TEST_F(SystemMenuTest, TheHintItemTogglesTheHintsAndTheLastStateIsWrittenAtExit)
{
    Choose(Qt::Key_T);
    EXPECT_FALSE((*m_form->findChild<THintSwitch*>()).IsOn());
    EXPECT_FALSE(Item(55)->isChecked());
    Choose(Qt::Key_T);
    EXPECT_TRUE((*m_form->findChild<THintSwitch*>()).IsOn());
    EXPECT_TRUE(Item(55)->isChecked());
    // The third toggle leaves the hints off (on, off, on, off), so the "0" read below differs from
    // the starting state and shows that the change was saved.
    Choose(Qt::Key_T);
    Choose(Qt::Key_C); // 閉じる
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(SavedShowHint(), QStringLiteral("0"));
}

TEST_F(SystemMenuTest, AltF4ClosesTheWindowAndWritesTheSettings)
{
    QTest::keyClick(m_form.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(m_form->isVisible());
    // Nothing was toggled, yet the key is written with its starting value rather than left out.
    EXPECT_EQ(SavedShowHint(), QStringLiteral("1"));
}

TEST_F(SystemMenuTest, OptionsAndAboutAskForTheirDialogs)
{
    QSignalSpy options(m_form.get(), &TMainWindow::OptionsRequested);
    QSignalSpy about(m_form.get(), &TMainWindow::AboutRequested);
    Choose(Qt::Key_O);
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(about.count(), 0);
    Choose(Qt::Key_A);
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(about.count(), 1);
    EXPECT_TRUE(m_messages.Shown.isEmpty());
    EXPECT_TRUE(m_launcher.Calls.isEmpty());
}

TEST_F(SystemMenuTest, OtherValuesDoNothing)
{
    QSignalSpy options(m_form.get(), &TMainWindow::OptionsRequested);
    // 50 + 0x10000 has 50 in its low 16 bits, so cutting the value down to 16 bits would start an
    // editor; 49 lies just below the first edit command.
    for (int value : {0, 49, 57, 50 + 0x10000, 0xF120 /* restore */, 0xF030 /* maximise */})
        m_form->SystemCommand(value);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_TRUE(m_launcher.Calls.isEmpty());
    EXPECT_EQ(options.count(), 0);
    EXPECT_TRUE((*m_form->findChild<THintSwitch*>()).IsOn());
}

TEST_F(SystemMenuTest, AnEditGreysItsItemAndTheCountsFollowTheSavedFileWithTheSelectionKept)
{
    QRadioButton* nextBirthday = Ui().ToGroup->Button(1);
    // Clicks near the left edge, where the indicator is; a radio button need not react to a click
    // in the empty space beyond its text.
    QTest::mouseClick(nextBirthday, Qt::LeftButton, {}, QPoint(8, nextBirthday->height() / 2));
    ASSERT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： 68日"));

    Choose(Qt::Key_E); // 特別日の編集
    const QString specialday = DataFolder() + QStringLiteral("Specialday.TXT");
    // Checked with ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(m_launcher.Calls.size(), 1);
    EXPECT_EQ(m_launcher.Calls.front(), (QStringList{QStringLiteral("/usr/bin/editor"), specialday}));
    EXPECT_FALSE(Item(50)->isEnabled());
    Choose(Qt::Key_H); // 祝日の編集 still works
    EXPECT_EQ(m_launcher.Calls.size(), 2);
    EXPECT_FALSE(Item(51)->isEnabled());
    // Each file's item is greyed on its own: the two with an open editor are disabled, this one is
    // not.
    EXPECT_TRUE(Item(52)->isEnabled());

    QTest::qWait(20);
    {
        // The block closes the file, which flushes the written lines to disk before Finish reports
        // the editor's end and the counts are read again.
        QFile file(specialday); // the "editor" saves: Monday 2027-01-04 off
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("[Special Holiday]\r\n2027/1/4\r\n");
    }
    // Ends the first editor started: its item comes back while the second one's stays grey.
    m_launcher.Finish(1);
    EXPECT_TRUE(Item(50)->isEnabled());
    EXPECT_FALSE(Item(51)->isEnabled());
    // The new day off moves one Monday from workdays to holidays: 68 becomes 67, and 67 + 39 is
    // still the 106 days of the message.
    EXPECT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： 67日"));
    EXPECT_EQ(Ui().LabelHoliday->text(), QStringLiteral("休日： 39日"));
    EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral("今日から次の誕生日まで 106日"));
    EXPECT_EQ(Ui().ToGroup->ItemIndex(), 1);
    m_launcher.Finish(2);
    EXPECT_TRUE(Item(51)->isEnabled());
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(SystemMenuTest, ClosingWhileAnEditorRunsClosesAsUsual)
{
    Choose(Qt::Key_N);
    ASSERT_EQ(m_launcher.Running.size(), 1);
    Choose(Qt::Key_C);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(SavedShowHint(), QStringLiteral("1"));
    m_form.reset(); // the editor ends after the window has gone
    // No expectation follows: the test passes if the end of the process is handled with the window
    // already destroyed. The launcher belongs to the fixture, so it is still there.
    m_launcher.Finish(m_launcher.Running.front());
}

} // namespace

// Stands outside the unnamed namespace but can still use its fixture, whose name is visible
// throughout this source file.
TEST_F(SystemMenuTest, TheHolidayListItemAsksForTheCheckByItsAccessKey)
{
    int asked = 0;
    QObject::connect(m_form.get(), &TMainWindow::HolidayListCheckRequested, m_form.get(), [&asked] { ++asked; });
    Choose(Qt::Key_V);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Menu()->isVisible());
}
