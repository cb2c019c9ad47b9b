// The year window as the program opens it: from the main window's menu, on
// the from-date picker's year, one per program, following the main window's
// period and era display, its changes counted by the main window at once,
// and closed with the main window.

#include "AppController.h"
#include "DayNamePopup.h"
#include "MainWindowTest.h"
#include "QDateSerial.h"
#include "RecordingDocumentOpener.h"
#include "Session.h"
#include "YearGridView.h"
#include "YearWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

class YearCalendarFlowTest : public TMainWindowTest {
protected:
    TRecordingDocumentOpener m_opener;
    std::unique_ptr<TAppController> m_controller;

    void StartAll()
    {
        Start();
        m_controller = std::make_unique<TAppController>(m_form.Program(), m_opener, QStringLiteral("0.1.0"), QString());
    }
    void TearDown() override { m_controller.reset(); }

    // Chooses 年間カレンダー...(Y) in the window's menu; the window opens once the menu has closed.
    TYearWindow* ChooseYearCalendar()
    {
        auto* item = m_form->findChild<QAction*>(QStringLiteral("SystemCommand58"));
        EXPECT_TRUE(item);
        if (!item)
            return nullptr;
        EXPECT_EQ(item->text(), QStringLiteral("年間カレンダー...(&Y)"));
        item->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_controller->YearWindow() && m_controller->YearWindow()->isVisible(); }));
        return m_controller->YearWindow();
    }
};

TDate D(int y, int m, int d)
{
    return SerialFromQDate(QDate(y, m, d));
}

} // namespace

TEST_F(YearCalendarFlowTest, OpensFromTheMenuOnThePickersYearOncePerProgram)
{
    StartAll();
    Ui().FromDatePicker->setDate(QDate(2027, 8, 1));
    Ui().ToDatePicker->setDate(QDate(2027, 8, 31));
    TYearWindow* window = ChooseYearCalendar();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvane - 年間カレンダー"));
    EXPECT_EQ(window->Year(), 2027);
    EXPECT_TRUE(window->isWindow());
    // The main window's period is shaded, and follows the pickers.
    ASSERT_TRUE(window->Grid()->Grid().Marks().Period);
    EXPECT_EQ(window->Grid()->Grid().Marks().Period->First, D(2027, 8, 1));
    Ui().ToDatePicker->setDate(QDate(2027, 9, 30));
    EXPECT_EQ(window->Grid()->Grid().Marks().Period->Last, D(2027, 9, 30));
    // The era display of the main window names the year.
    m_form->SetEraShown(true);
    EXPECT_EQ(window->Heading(), QStringLiteral("令和9年"));

    // Its printing, export and 取り込み, in one button's menu.
    auto* commands = window->findChild<QPushButton*>(QStringLiteral("YearCommandsButton"));
    ASSERT_TRUE(commands);
    EXPECT_FALSE(commands->isHidden());
    auto* menu = window->findChild<QMenu*>(QStringLiteral("YearCommandsMenu"));
    ASSERT_TRUE(menu);
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("印刷...(&P)"), QStringLiteral("PDF...(&D)"),
                                     QStringLiteral("PNG...(&G)"), QStringLiteral("用紙(&U)"),
                                     menu->actions().value(4)->text()}));
    EXPECT_TRUE(captions.value(4).startsWith(QStringLiteral("取り込み")));

    // Asked again: the same window, brought forward, on the year it shows.
    window->ShowYear(2030);
    EXPECT_EQ(ChooseYearCalendar(), window);
    EXPECT_EQ(window->Year(), 2030);

    // Closing the main window closes it too: the program ends with its main window.
    ASSERT_TRUE(m_form->close());
    EXPECT_FALSE(window->isVisible());
    // Opened again later: on the picker's year again.
    m_form->show();
    EXPECT_EQ(ChooseYearCalendar(), window);
    EXPECT_EQ(window->Year(), 2027);
}

TEST_F(YearCalendarFlowTest, AClickInTheYearIsCountedByTheMainWindowAtOnce)
{
    StartAll();
    Ui().FromDatePicker->setDate(QDate(2027, 8, 1));
    Ui().ToDatePicker->setDate(QDate(2027, 8, 31));
    const QString restBefore = Ui().LabelHoliday->text();
    TYearWindow* window = ChooseYearCalendar();
    ASSERT_TRUE(window);
    TYearGridView* grid = window->Grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->DayRectOf(D(2027, 8, 13)).center());
    auto* popup = window->findChild<TDayNamePopup*>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    QTest::keyClick(popup->findChild<QComboBox*>()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }));
    // One rest day more in August, in both windows.
    EXPECT_NE(Ui().LabelHoliday->text(), restBefore);
    const int before = restBefore.mid(4).section(u'日', 0, 0).toInt();
    EXPECT_TRUE(Ui().LabelHoliday->text().startsWith(QStringLiteral("休日： %1日").arg(before + 1)))
        << Ui().LabelHoliday->text().toStdString() << " after " << restBefore.toStdString();
    EXPECT_EQ(grid->DescriptionOf(D(2027, 8, 13)), QStringLiteral("2027年8月13日（金） 休日"));
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
}
