// The year window driven by real events on real files: clicks, drags and
// keys change Specialday.TXT through the session and the window follows.

#include "DayNamePopup.h"
#include "FileBytes.h"
#include "FixedClock.h"
#include "QDateSerial.h"
#include "RecordedMessageBoxes.h"
#include "RestDayQueries.h"
#include "Session.h"
#include "SmallTmpfs.h"
#include "SpecialdayEditing.h"
#include "TypeText.h"
#include "YearFigureTexts.h"
#include "YearGridView.h"
#include "YearSelector.h"
#include "YearWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <functional>
#include <memory>

namespace {

TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

// Saturdays and Sundays rest; comments, a BOM and CRLF that must all stay.
const QByteArray kSpecialday = "\xEF\xBB\xBF# 会社の休み\r\n[Holiday of Week]\r\nSat\r\nSun\r\n\r\n"
                               "[Special Holiday]\r\n# 年末年始\r\n12/29-1/3                 # 年末年始\r\n\r\n"
                               "[Working Holiday]\r\n# 例\r\n";

QByteArray With(const QByteArray& special, const QByteArray& working = {})
{
    return "\xEF\xBB\xBF# 会社の休み\r\n[Holiday of Week]\r\nSat\r\nSun\r\n\r\n[Special Holiday]\r\n# 年末年始\r\n"
           "12/29-1/3                 # 年末年始\r\n" +
           special + "\r\n[Working Holiday]\r\n# 例\r\n" + working;
}

class YearWindowTest : public testing::Test {
protected:
    TFixedClock m_clock{QDate(2027, 1, 3)};
    TRecordedMessageBoxes m_boxes;
    TSession m_session{m_clock, m_boxes};
    QTemporaryDir m_dir;
    std::unique_ptr<TYearWindow> m_window;

    void SetUp() override { Open(m_dir.path(), kSpecialday); }
    void TearDown() override
    {
        m_window.reset();
        EXPECT_TRUE(m_boxes.Shown.isEmpty()) << m_boxes.Texts().join(u'\n').toStdString();
    }

    void Open(const QString& folder, const QByteArray& specialday)
    {
        m_window.reset();
        const TDefinitionPaths standard = DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
        const TDefinitionPaths paths = DefinitionPathsIn(folder);
        for (const DefinitionFile file : {DefinitionFile::Holiday, DefinitionFile::Syunbun, DefinitionFile::Syuubun})
            WriteBytes(paths[file], ReadBytes(standard[file]));
        WriteBytes(paths[DefinitionFile::Specialday], specialday);
        m_session.SetFolders({folder + u'/', folder + QStringLiteral("/Quorvane.INI"), QStringLiteral(RESOURCES_DIR)});
        m_session.SetPaths(paths);
        m_session.RequestReload();
        ASSERT_TRUE(m_session.RulesProblem().isEmpty()) << m_session.RulesProblem().toStdString();
        m_window = std::make_unique<TYearWindow>(m_session, m_clock, m_boxes);
        m_window->ShowYear(2027);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    QString Path() const { return m_session.Paths()[DefinitionFile::Specialday]; }
    QByteArray File() const { return ReadBytes(Path()); }
    TYearGridView& Grid() const { return *m_window->Grid(); }
    QPoint At(TDate d) const { return Grid().DayRectOf(d).center(); }
    TDayNamePopup* Popup() const { return m_window->findChild<TDayNamePopup*>(); }

    void Click(TDate d, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&Grid(), Qt::LeftButton, modifiers, At(d));
    }

    // The name popup is open: types name (empty: none) and presses Enter.
    void AnswerName(const QString& name)
    {
        TDayNamePopup* popup = Popup();
        ASSERT_TRUE(popup);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
        auto* box = popup->findChild<QComboBox*>(QStringLiteral("DayNameBox"));
        ASSERT_TRUE(box);
        if (!name.isEmpty())
            TypeText(box->lineEdit(), name);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }));
    }

    QString NameOf(TDate d) const { return Grid().DescriptionOf(d); }

    // The session's files copied into folder (its Specialday.TXT as specialday), taken as its paths.
    void SwitchTo(const QString& folder, const QByteArray& specialday)
    {
        const TDefinitionPaths paths = DefinitionPathsIn(folder);
        for (const DefinitionFile file : {DefinitionFile::Holiday, DefinitionFile::Syunbun, DefinitionFile::Syuubun})
            WriteBytes(paths[file], ReadBytes(m_session.Paths()[file]));
        WriteBytes(paths[DefinitionFile::Specialday], specialday);
        m_session.SetPaths(paths);
    }
    QAction* UndoAction() const { return m_window->findChild<QAction*>(QStringLiteral("UndoAction")); }

    int RestDaysOfYear() { return CountRestDays(m_session.Model(), D(2027, 1, 1), D(2027, 12, 31), true); }
};

} // namespace

TEST_F(YearWindowTest, AClickAddsTheLineAndASecondClickTakesItAway)
{
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Quorvane - 年間カレンダー"));
    EXPECT_EQ(NameOf(D(2027, 8, 13)), QStringLiteral("2027年8月13日（金） 平日"));
    const int restBefore = RestDaysOfYear();
    Click(D(2027, 8, 13));
    AnswerName(QStringLiteral("夏季休暇"));
    EXPECT_EQ(File(), With("2027/8/13 # 夏季休暇\r\n"));
    // The window followed the reload at once: the day, its month and the year.
    EXPECT_EQ(NameOf(D(2027, 8, 13)), QStringLiteral("2027年8月13日（金） 休日 夏季休暇"));
    EXPECT_EQ(Grid().Grid().LookOfDay(D(2027, 8, 13)), TYearGrid::TLook::Workplace);
    EXPECT_TRUE(m_window->FigureTexts().contains(QStringLiteral("年間休日 %1日").arg(restBefore + 1)));
    EXPECT_TRUE(Grid().ToolTipOf(D(2027, 8, 13)).contains(QStringLiteral("2027/8/13 # 夏季休暇")));

    // The name offered next time is the one used.
    Click(D(2027, 8, 16));
    auto* box = Popup()->findChild<QComboBox*>(QStringLiteral("DayNameBox"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Popup()->isVisible(); }));
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("夏季休暇"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Escape); // cancelled: nothing changes
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Popup()->isVisible(); }));
    EXPECT_EQ(File(), With("2027/8/13 # 夏季休暇\r\n"));

    // A rest day from a line this window wrote: the click takes the line away, no name asked.
    Click(D(2027, 8, 13));
    EXPECT_FALSE(Popup()->isVisible());
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_EQ(NameOf(D(2027, 8, 13)), QStringLiteral("2027年8月13日（金） 平日"));
    EXPECT_EQ(RestDaysOfYear(), restBefore);
}

TEST_F(YearWindowTest, ADragIsOneRangeAndOneStepOfUndo)
{
    QTest::mousePress(&Grid(), Qt::LeftButton, {}, At(D(2027, 8, 13)));
    QTest::mouseMove(&Grid(), At(D(2027, 8, 14)));
    QTest::mouseMove(&Grid(), At(D(2027, 8, 16)));
    ASSERT_TRUE(Grid().Selection());
    EXPECT_EQ(Grid().Selection()->First, D(2027, 8, 13));
    EXPECT_EQ(Grid().Selection()->Last, D(2027, 8, 16));
    QTest::mouseRelease(&Grid(), Qt::LeftButton, {}, At(D(2027, 8, 16)));
    AnswerName(QStringLiteral("夏季休暇"));
    const QByteArray range = With("2027/8/13-2027/8/16 # 夏季休暇\r\n");
    EXPECT_EQ(File(), range);
    for (int d = 13; d <= 16; ++d)
        EXPECT_NE(Grid().Grid().LookOfDay(D(2027, 8, d)), TYearGrid::TLook::Working) << d;

    // Ctrl+Z undoes the whole range, Ctrl+Y and Ctrl+Shift+Z redo it.
    QTest::keyClick(&Grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_EQ(Grid().Grid().LookOfDay(D(2027, 8, 13)), TYearGrid::TLook::Working);
    QTest::keyClick(&Grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(File(), range);
    QTest::keyClick(&Grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), kSpecialday);
    QTest::keyClick(&Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(File(), range);
    EXPECT_EQ(Grid().Grid().LookOfDay(D(2027, 8, 16)), TYearGrid::TLook::Workplace);
}

TEST_F(YearWindowTest, ShiftClickChoosesFromTheFocusedDay)
{
    Click(D(2027, 8, 13));
    AnswerName(QString());
    ASSERT_EQ(File(), With("2027/8/13\r\n"));
    QTest::keyClick(&Grid(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(File(), kSpecialday);
    // The focus stayed on 8/13: Shift+click on 8/17 takes 8/13 .. 8/17.
    Click(D(2027, 8, 17), Qt::ShiftModifier);
    AnswerName(QStringLiteral("夏季休暇"));
    EXPECT_EQ(File(), With("2027/8/13-2027/8/17 # 夏季休暇\r\n"));
}

TEST_F(YearWindowTest, AHandWrittenRestDayGetsTheOppositeLine)
{
    // Saturday 2027/5/8 rests by the hand-written [Holiday of Week] line "Sat":
    // that line stays, a [Working Holiday] line is added, no name is asked.
    ASSERT_EQ(NameOf(D(2027, 5, 8)), QStringLiteral("2027年5月8日（土） 週休日"));
    EXPECT_TRUE(Grid().ToolTipOf(D(2027, 5, 8)).contains(QStringLiteral("[Holiday of Week]")));
    Click(D(2027, 5, 8));
    EXPECT_FALSE(Popup() && Popup()->isVisible());
    EXPECT_EQ(File(), With({}, "2027/5/8 # 出勤日\r\n"));
    EXPECT_EQ(NameOf(D(2027, 5, 8)), QStringLiteral("2027年5月8日（土） 出勤日"));
    EXPECT_EQ(Grid().Grid().LookOfDay(D(2027, 5, 8)), TYearGrid::TLook::Forced);
    // A national holiday of Holiday.TXT the same way.
    ASSERT_EQ(NameOf(D(2027, 5, 3)), QStringLiteral("2027年5月3日（月） 祝日 憲法記念日"));
    Click(D(2027, 5, 3));
    EXPECT_EQ(File(), With({}, "2027/5/8 # 出勤日\r\n2027/5/3 # 出勤日\r\n"));
}

TEST_F(YearWindowTest, TheKeyboardMovesChoosesAndStepsTheYear)
{
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Home);
    EXPECT_EQ(Grid().FocusDay(), D(2027, 1, 3)); // today
    QTest::keyClick(&Grid(), Qt::Key_Down);
    QTest::keyClick(&Grid(), Qt::Key_Down);
    QTest::keyClick(&Grid(), Qt::Key_Right);
    EXPECT_EQ(Grid().FocusDay(), D(2027, 1, 18));
    // Space on the focused day; Shift+arrows then Enter for a range.
    QTest::keyClick(&Grid(), Qt::Key_Space);
    AnswerName(QString());
    EXPECT_EQ(File(), With("2027/1/18\r\n"));
    QTest::keyClick(&Grid(), Qt::Key_Right);
    QTest::keyClick(&Grid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&Grid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&Grid(), Qt::Key_Return);
    AnswerName(QString());
    EXPECT_EQ(File(), With("2027/1/18\r\n2027/1/19-2027/1/21\r\n"));
    // Enter on a rest day (成人の日, 1/11) makes it a working day at once.
    QTest::keyClick(&Grid(), Qt::Key_Up);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&Grid(), Qt::Key_Left);
    ASSERT_EQ(Grid().FocusDay(), D(2027, 1, 11));
    QTest::keyClick(&Grid(), Qt::Key_Enter);
    EXPECT_EQ(File(), With("2027/1/18\r\n2027/1/19-2027/1/21\r\n", "2027/1/11 # 出勤日\r\n"));

    // PageDown and PageUp step the year, from the days and from the year box.
    QTest::keyClick(&Grid(), Qt::Key_PageDown);
    EXPECT_EQ(m_window->Year(), 2028);
    EXPECT_EQ(Grid().FirstDay(), D(2028, 1, 1));
    auto* year = m_window->findChild<TYearSelector*>();
    QTest::keyClick(year, Qt::Key_PageUp);
    EXPECT_EQ(m_window->Year(), 2027);
    // An era year typed: 令和10 is 2028.
    year->selectAll();
    TypeText(year, QStringLiteral("令和10"));
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(m_window->Year(), 2028);
    // A text that is no year is said, and the year stays.
    year->selectAll();
    TypeText(year, QStringLiteral("平成40"));
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(m_window->Year(), 2028);
    EXPECT_FALSE(m_window->Notice().isEmpty());
    EXPECT_TRUE(m_window->Notice().contains(QStringLiteral("平成40"))) << m_window->Notice().toStdString();
    // Home from another year goes to today's.
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Home);
    EXPECT_EQ(m_window->Year(), 2027);
    EXPECT_EQ(Grid().FocusDay(), D(2027, 1, 3));
}

TEST_F(YearWindowTest, TheFiscalYearStartsAtTheSettingsMonthAndIsNamedByItsEra)
{
    auto* fiscal = m_window->findChild<QCheckBox*>(QStringLiteral("FiscalYearBox"));
    ASSERT_TRUE(fiscal);
    EXPECT_EQ(m_window->Heading(), QStringLiteral("2027年"));
    QTest::mouseClick(fiscal, Qt::LeftButton);
    EXPECT_EQ(m_window->Heading(), QStringLiteral("2027年度"));
    EXPECT_EQ(Grid().FirstDay(), D(2027, 4, 1));
    EXPECT_EQ(Grid().LastDay(), D(2028, 3, 31));
    m_window->SetEraShown(true);
    EXPECT_EQ(m_window->Heading(), QStringLiteral("令和9年度"));
    // The figures are those of the 年度, as the session computes them.
    EXPECT_EQ(m_window->FigureTexts(), YearFigureTexts(m_session.YearFigures(m_session.YearSpan(2027, true))));
    // A start month of the settings.
    TYearCalendarSettings settings = m_session.YearSettings();
    settings.FiscalStartMonth = 10;
    ASSERT_TRUE(m_session.SetYearSettings(settings));
    EXPECT_EQ(Grid().FirstDay(), D(2027, 10, 1));
    // The working day's hours typed: the two hour figures appear.
    auto* hours = m_window->findChild<QLineEdit*>(QStringLiteral("WorkHoursEdit"));
    hours->setFocus();
    QTest::keyClicks(hours, QStringLiteral("8:00"));
    QTest::keyClick(hours, Qt::Key_Return);
    EXPECT_EQ(m_session.YearSettings().WorkdayMinutes, 480);
    ASSERT_EQ(m_window->FigureTexts().size(), 5);
    EXPECT_TRUE(m_window->FigureTexts()[3].startsWith(QStringLiteral("年間所定労働時間 ")));
}

TEST_F(YearWindowTest, EachDayIsAnAccessibleCellNamedInFull)
{
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&Grid());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->role(), QAccessible::Table);
    ASSERT_EQ(view->childCount(), 365);
    QAccessibleInterface* may3 = view->child(D(2027, 5, 3) - D(2027, 1, 1));
    ASSERT_TRUE(may3);
    EXPECT_EQ(may3->role(), QAccessible::Cell);
    EXPECT_EQ(may3->text(QAccessible::Name), QStringLiteral("2027年5月3日（月） 祝日 憲法記念日"));
    EXPECT_EQ(view->indexOfChild(may3), D(2027, 5, 3) - D(2027, 1, 1));
    EXPECT_EQ(may3->rect().center(), Grid().mapToGlobal(At(D(2027, 5, 3))));
    EXPECT_EQ(view->childAt(may3->rect().center().x(), may3->rect().center().y()), may3);
    // The focus is a child too.
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Home);
    ASSERT_TRUE(view->focusChild());
    EXPECT_EQ(view->focusChild()->text(QAccessible::Name), QStringLiteral("2027年1月3日（日） 休日 年末年始"));
    // Its press action chooses it, as a click does: a rest day becomes a working day.
    QAccessibleActionInterface* action = may3->actionInterface();
    ASSERT_TRUE(action);
    ASSERT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(File(), With({}, "2027/5/3 # 出勤日\r\n"));
    EXPECT_EQ(may3->text(QAccessible::Name), QStringLiteral("2027年5月3日（月） 出勤日"));
    // A leap year has a day more.
    m_window->ShowYear(2028);
    EXPECT_EQ(view->childCount(), 366);
}

TEST_F(YearWindowTest, TheCommandsButtonOpensItsMenuByEveryActionItOffers)
{
    QAction command(QStringLiteral("PDF...(&D)"));
    m_window->AddCommand(&command);
    auto* button = m_window->findChild<QAbstractButton*>(QStringLiteral("YearCommandsButton"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    QMenu* menu = nullptr;
    for (QMenu* m : m_window->findChildren<QMenu*>())
        if (m->actions().contains(&command))
            menu = m;
    ASSERT_TRUE(menu);
    // Each way opens the menu once (at once, or a moment later as a mnemonic's
    // animated click does): it is seen open, then closed.
    int opened = 0;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, menu, [&] {
        if (menu->isVisible()) {
            ++opened;
            menu->close();
        }
    });
    const auto openedBy = [&](const std::function<void()>& open) {
        const int before = opened;
        watch.start();
        open();
        const bool once = QTest::qWaitFor([&] { return opened > before; }, 2000) && opened == before + 1;
        watch.stop();
        return once;
    };
    // A screen reader's activation: the press or show-menu action the
    // accessible button offers.
    QAccessibleActionInterface* action = QAccessible::queryAccessibleInterface(button)->actionInterface();
    ASSERT_TRUE(action);
    QStringList activations;
    for (const QString& name : action->actionNames())
        if (name == QAccessibleActionInterface::pressAction() || name == QAccessibleActionInterface::showMenuAction())
            activations << name;
    ASSERT_FALSE(activations.isEmpty()) << action->actionNames().join(u' ').toStdString();
    for (const QString& name : activations)
        EXPECT_TRUE(openedBy([&] { action->doAction(name); })) << name.toStdString();
    // The keyboard: Alt+M anywhere in the window, Space on the focused button.
    // A window's shortcuts answer only while it is the active window and holds
    // the platform's focus, which a popup that just closed gives back a moment
    // later (the two follow each other: 10 runs in 72 under load sent Alt+M
    // between them and the menu never opened).
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == m_window->windowHandle(); }, 2000));
    EXPECT_TRUE(openedBy([&] { QTest::keyClick(m_window.get(), Qt::Key_M, Qt::AltModifier); }));
    button->setFocus();
    EXPECT_TRUE(openedBy([&] { QTest::keyClick(button, Qt::Key_Space); }));
}

TEST_F(YearWindowTest, TheWindowFollowsAReloadAtOnce)
{
    ASSERT_EQ(Grid().Grid().LookOfDay(D(2027, 11, 1)), TYearGrid::TLook::Working);
    // Another program changes the file, the session reloads.
    WriteBytes(Path(), With("2027/11/1 # 創立記念日\r\n"));
    m_session.RequestReload();
    EXPECT_EQ(NameOf(D(2027, 11, 1)), QStringLiteral("2027年11月1日（月） 休日 創立記念日"));
    // 祝日は休まない: the national holidays go.
    m_session.SetIgnoreNational(true);
    m_session.RequestReload();
    EXPECT_EQ(NameOf(D(2027, 5, 3)), QStringLiteral("2027年5月3日（月） 平日"));
}

TEST_F(YearWindowTest, EncodingLineEndsAndCommentsAreKept)
{
    // Shift_JIS with LF line ends, as an old Japanese editor saved it.
    const QString text = QStringLiteral("# 当社の休日\n[Holiday of Week]\nSun\n[Special Holiday]\n"
                                        "8/15  # お盆\n[Working Holiday]\n");
    QStringEncoder toCp932("Shift_JIS");
    const QByteArray cp932 = toCp932.encode(text);
    Open(m_dir.path(), cp932);
    Click(D(2027, 8, 13));
    AnswerName(QStringLiteral("夏季休暇"));
    const QByteArray written = File();
    QStringDecoder fromCp932("Shift_JIS");
    const QString read = fromCp932.decode(written);
    EXPECT_FALSE(fromCp932.hasError());
    EXPECT_TRUE(written.startsWith(cp932.left(cp932.indexOf("[Working Holiday]"))));
    EXPECT_TRUE(read.contains(QStringLiteral("2027/8/13 # 夏季休暇\n")));
    EXPECT_FALSE(written.contains('\r'));
    EXPECT_TRUE(read.contains(QStringLiteral("# 当社の休日")));
}

TEST_F(YearWindowTest, AWriteFailureChangesNothingAndSaysWhy)
{
    TSmallTmpfs disk(64 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    Open(disk.Path(), kSpecialday);
    ASSERT_TRUE(Grid().IsEditable());
    disk.Fill();
    Click(D(2027, 8, 13));
    AnswerName(QStringLiteral("夏季休暇"));
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_EQ(Grid().Grid().LookOfDay(D(2027, 8, 13)), TYearGrid::TLook::Working);
    ASSERT_EQ(m_boxes.Shown.size(), 1);
    EXPECT_EQ(m_boxes.Shown[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(m_boxes.Shown[0].Text.contains(disk.Path())) << m_boxes.Shown[0].Text.toStdString();
    EXPECT_EQ(m_window->Notice(), m_boxes.Shown[0].Text);
    EXPECT_FALSE(m_session.SpecialdayEditing().CanUndo());
    m_boxes.Shown.clear();
    disk.Drain();
}

TEST_F(YearWindowTest, TheShippedFileOffersNoEditing)
{
    m_session.SetPaths(DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)));
    m_session.RequestReload();
    const QString refusal = m_session.SpecialdayEditing().Refusal();
    ASSERT_FALSE(refusal.isEmpty());
    EXPECT_EQ(m_window->Notice(), refusal);
    EXPECT_FALSE(Grid().IsEditable());
    const QByteArray before = ReadBytes(Path());
    Click(D(2027, 8, 13));
    QTest::keyClick(&Grid(), Qt::Key_Space);
    EXPECT_FALSE(Popup() && Popup()->isVisible());
    EXPECT_EQ(ReadBytes(Path()), before);
    // The day clicked still has the focus, for reading it.
    EXPECT_EQ(Grid().FocusDay(), D(2027, 8, 13));
}

TEST_F(YearWindowTest, HoverSaysTheDayAndTheLineThatMadeIt)
{
    const auto hover = [&](TDate d) {
        QHelpEvent help(QEvent::ToolTip, At(d), Grid().mapToGlobal(At(d)));
        QApplication::sendEvent(&Grid(), &help);
        return QToolTip::text();
    };
    const QString saturday = hover(D(2027, 5, 8));
    EXPECT_TRUE(saturday.startsWith(QStringLiteral("2027年5月8日（土） 週休日\nSpecialday.TXT 3行目 [Holiday of Week]: Sat")))
        << saturday.toStdString();
    EXPECT_EQ(hover(D(2027, 5, 3)).section(u'\n', 0, 0), QStringLiteral("2027年5月3日（月） 祝日 憲法記念日"));
    EXPECT_TRUE(hover(D(2027, 5, 3)).contains(QStringLiteral("Holiday.TXT"))) << hover(D(2027, 5, 3)).toStdString();
    // An ordinary working day: the day alone, no line.
    EXPECT_EQ(hover(D(2027, 5, 6)), QStringLiteral("2027年5月6日（木） 平日"));
    // Between the months nothing is shown.
    QHelpEvent between(QEvent::ToolTip, Grid().Grid().MonthRect(0).topLeft().toPoint() + QPoint(2, 2), QPoint());
    QApplication::sendEvent(&Grid(), &between);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(YearWindowTest, ADayThatCannotChangeIsSaidNotDropped)
{
    // 8/13 of every year is a working day by a hand-written [Working Holiday]
    // line, which wins over every rest rule: the click cannot make it rest.
    Open(m_dir.path(), With({}, "8/13\r\n"));
    ASSERT_EQ(Grid().Grid().LookOfDay(D(2027, 8, 13)), TYearGrid::TLook::Forced);
    Click(D(2027, 8, 13));
    AnswerName(QString());
    EXPECT_EQ(File(), With({}, "8/13\r\n"));
    EXPECT_TRUE(m_window->Notice().contains(QStringLiteral("2027/8/13"))) << m_window->Notice().toStdString();
    EXPECT_TRUE(m_window->Notice().contains(QStringLiteral("[Working Holiday]"))) << m_window->Notice().toStdString();
}

TEST_F(YearWindowTest, AnUnwritableFileChosenAfterARefusedUndoIsSaidAndAClickSaysWhy)
{
    TSmallTmpfs disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    Click(D(2027, 8, 13));
    AnswerName(QStringLiteral("夏季休暇"));
    // Changed elsewhere meanwhile: the undo is refused, in a box and the banner.
    WriteBytes(Path(), File() + "# 手で\r\n");
    QTest::mouseClick(m_window->findChild<QAbstractButton*>(QStringLiteral("UndoButton")), Qt::LeftButton);
    ASSERT_EQ(m_boxes.Shown.size(), 1);
    EXPECT_EQ(m_window->Notice(), m_boxes.Shown[0].Text);
    EXPECT_EQ(m_boxes.Shown[0].Over, m_window.get()); // over the year window, not the main window
    m_boxes.Shown.clear();

    // The options dialog points Specialday.TXT at a file nobody may write.
    SwitchTo(disk.Path(), kSpecialday);
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    m_session.RequestReload();
    const QString refusal = u'"' + Path() + QStringLiteral("\" は書き込みが禁止されているため、変更できません。");
    EXPECT_EQ(m_window->Notice(), refusal);
    EXPECT_FALSE(Grid().IsEditable());
    EXPECT_FALSE(UndoAction()->isEnabled());

    // Closed and opened again it still says so; a click on a day says why again.
    m_window->close();
    m_window->BringToFront();
    EXPECT_EQ(m_window->Notice(), refusal);
    m_window->SetFiscal(true); // a notice of another kind in the banner meanwhile
    Click(D(2027, 8, 16));
    EXPECT_FALSE(Popup() && Popup()->isVisible());
    EXPECT_EQ(m_window->Notice(), refusal);
    EXPECT_EQ(File(), kSpecialday);
}

TEST_F(YearWindowTest, AnotherSpecialdayPathStartsAHistoryOfItsOwn)
{
    Click(D(2027, 8, 13));
    AnswerName(QStringLiteral("夏季休暇"));
    const QByteArray first = File();
    const QString firstPath = Path();
    ASSERT_TRUE(UndoAction()->isEnabled());

    QTemporaryDir other;
    SwitchTo(other.path(), kSpecialday);
    m_session.RequestReload();
    EXPECT_FALSE(m_session.SpecialdayEditing().CanUndo());
    EXPECT_FALSE(UndoAction()->isEnabled());
    QTest::keyClick(&Grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_EQ(ReadBytes(firstPath), first);
    EXPECT_TRUE(m_boxes.Shown.isEmpty());

    // The new file's changes are its own history, with a backup of its own.
    Click(D(2027, 8, 16));
    AnswerName(QStringLiteral("夏季休暇"));
    EXPECT_EQ(File(), With("2027/8/16 # 夏季休暇\r\n"));
    EXPECT_TRUE(QFileInfo::exists(other.filePath(QStringLiteral("Specialday_1.TXT"))));
    QTest::keyClick(&Grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_EQ(ReadBytes(firstPath), first);
}

TEST_F(YearWindowTest, UndoAndRedoWorkFromTheFieldsUnlessTheyHoldTextTyped)
{
    Click(D(2027, 8, 13));
    AnswerName(QStringLiteral("夏季休暇"));
    const QByteArray marked = With("2027/8/13 # 夏季休暇\r\n");
    ASSERT_EQ(File(), marked);
    auto* hours = m_window->findChild<QLineEdit*>(QStringLiteral("WorkHoursEdit"));
    auto* year = m_window->findChild<TYearSelector*>();
    ASSERT_TRUE(hours && year);

    hours->setFocus();
    QTest::keyClick(hours, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), kSpecialday);
    year->setFocus();
    QTest::keyClick(year, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(File(), marked);
    QTest::keyClick(year, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), kSpecialday);
    QTest::keyClick(year, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(File(), marked);

    // Text typed and not yet taken: the field's own undo takes it back first.
    QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(year, QStringLiteral("20"));
    QTest::keyClick(year, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), marked);
    EXPECT_EQ(year->text(), QStringLiteral("2027")); // the typing taken back
    QTest::keyClick(year, Qt::Key_Escape);
    hours->setFocus();
    QTest::keyClicks(hours, QStringLiteral("7:"));
    QTest::keyClick(hours, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), marked);
    EXPECT_TRUE(hours->text().isEmpty()) << hours->text().toStdString();
    // Taken (Enter): the calendar's again.
    QTest::keyClicks(hours, QStringLiteral("7:45"));
    QTest::keyClick(hours, Qt::Key_Return);
    QTest::keyClick(hours, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_EQ(hours->text(), QStringLiteral("7:45"));
}

TEST_F(YearWindowTest, TakingBackItsOwnWorkingDayLineAsksNoName)
{
    Click(D(2027, 11, 3)); // 文化の日
    ASSERT_FALSE(Popup() && Popup()->isVisible());
    EXPECT_EQ(File(), With({}, "2027/11/3 # 出勤日\r\n"));
    Click(D(2027, 11, 3));
    EXPECT_FALSE(Popup() && Popup()->isVisible());
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_EQ(Grid().Grid().LookOfDay(D(2027, 11, 3)), TYearGrid::TLook::National);
}

TEST_F(YearWindowTest, TheWorkplaceNameIsASettingTypedInTheWindow)
{
    auto* workplace = m_window->findChild<QLineEdit*>(QStringLiteral("WorkplaceEdit"));
    ASSERT_TRUE(workplace);
    EXPECT_TRUE(workplace->text().isEmpty());
    // Alt+W, as its label says, then the name and Enter.
    QTest::keyClick(m_window.get(), Qt::Key_W, Qt::AltModifier);
    ASSERT_TRUE(workplace->hasFocus());
    TypeText(workplace, QStringLiteral("  株式会社クオルヴェイン　本社  "));
    QTest::keyClick(workplace, Qt::Key_Return);
    EXPECT_EQ(m_session.YearSettings().WorkplaceName, QStringLiteral("株式会社クオルヴェイン 本社"));
    EXPECT_EQ(workplace->text(), QStringLiteral("株式会社クオルヴェイン 本社"));
    // A setting changed elsewhere shows here.
    TYearCalendarSettings settings = m_session.YearSettings();
    settings.WorkplaceName = QStringLiteral("大阪支店");
    Grid().setFocus();
    m_session.SetYearSettings(settings);
    EXPECT_EQ(workplace->text(), QStringLiteral("大阪支店"));
    // Emptied: no name.
    workplace->setFocus();
    workplace->selectAll();
    QTest::keyClick(workplace, Qt::Key_Delete);
    QTest::keyClick(workplace, Qt::Key_Return);
    EXPECT_TRUE(m_session.YearSettings().WorkplaceName.isEmpty());
}
