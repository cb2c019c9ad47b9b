// The window's height follows the named-date buttons: added through the
// buttons' own menu, it grows to show every one; past the screen the group
// scrolls with the selected button in view; the stored size is the user's.

#include "MainWindowTest.h"
#include "RadioGroup.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "IniFile.h"

namespace {

class GroupHeightTest : public TMainWindowTest {
protected:
    // Opens the button's menu with a real right click and chooses the first
    // name "ボタン表示の追加" offers.
    void AddFirstOfferedName(TRadioGroup* group, int below)
    {
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            auto* add = menu->findChild<QMenu*>(QStringLiteral("DayAdd"));
            ASSERT_NE(add, nullptr);
            ASSERT_FALSE(add->actions().isEmpty());
            add->actions().first()->trigger();
            chosen = true;
            menu->close();
        });
        QRadioButton* button = group->Button(below);
        const QPoint at = button->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &click);
        EXPECT_TRUE(chosen);
    }

    static bool ShowsEveryButton(TRadioGroup* group)
    {
        const QRect area = group->VisibleButtonArea();
        for (QRadioButton* button : group->Buttons())
            if (!button->isVisible() || button->y() < area.top() || button->geometry().bottom() >= group->height())
                return false;
        const auto* bar = group->findChild<QScrollBar*>(QStringLiteral("ButtonScrollBar"));
        return !bar || !bar->isVisible();
    }
};

} // namespace

TEST_F(GroupHeightTest, TheWindowGrowsToShowEveryButtonAndShrinksBack)
{
    Start();
    TRadioGroup* group = Ui().FromGroup;
    const int designHeight = m_form->height();
    const int storedHeight = m_form->CurrentSettings().Height;
    ASSERT_EQ(group->Buttons().size(), 3);
    ASSERT_TRUE(ShowsEveryButton(group));
    // Every name Day.TXT offers, one by one: we used to show two and a half
    // of four buttons and a tiny scroll arrow.
    for (int count = 4; count <= 8; ++count) {
        SCOPED_TRACE(count);
        AddFirstOfferedName(group, count - 2);
        ASSERT_EQ(group->Buttons().size(), count);
        EXPECT_TRUE(ShowsEveryButton(group));
    }
    EXPECT_GT(m_form->height(), designHeight);
    EXPECT_LE(Ui().PanelCheckBox->geometry().bottom(), m_form->height());
    // Stored is the size the user gave it.
    EXPECT_EQ(m_form->CurrentSettings().Height, storedHeight);

    // The button goes again: the window shrinks back.
    group->SetItems({QStringLiteral("今日"), QStringLiteral("誕生日"), QStringLiteral("今年の元旦")});
    EXPECT_EQ(m_form->height(), designHeight);

    // A height the user gives by hand stays, and is what is stored.
    m_form->resize(m_form->width(), designHeight + 120);
    AddFirstOfferedName(group, 0);
    EXPECT_EQ(m_form->height(), designHeight + 120);
    EXPECT_EQ(m_form->CurrentSettings().Height, storedHeight + 120);
}

TEST_F(GroupHeightTest, PastTheScreenTheGroupScrollsWithTheSelectedButtonInView)
{
    QStringList items{QStringLiteral("今日")};
    QString day = QStringLiteral("今日,Today\r\n");
    for (int i = 1; i < 40; ++i) {
        items << QStringLiteral("記念日%1").arg(i);
        day += QStringLiteral("記念日%1,2026/%2/%3\r\n").arg(i).arg(i % 12 + 1).arg(i % 28 + 1);
    }
    QDir().mkpath(DataFolder());
    {
        QFile file(DataFolder() + QStringLiteral("Day.TXT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(day.toUtf8());
        QFile ini(DataFolder() + QStringLiteral("Quorvane.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((QStringLiteral("[RGFrom]\r\nIndex=39\r\nItems=") + items.join(u',') + QStringLiteral("\r\n")).toUtf8());
    }
    Start();
    TRadioGroup* group = Ui().FromGroup;
    ASSERT_EQ(group->Buttons().size(), 40);
    const QRect available = m_form->screen()->availableGeometry();
    EXPECT_LE(m_form->frameGeometry().height(), available.height());
    EXPECT_GE(m_form->frameGeometry().top(), available.top());
    EXPECT_LE(m_form->frameGeometry().bottom(), available.bottom());
    EXPECT_NE(group->findChild<QScrollBar*>(QStringLiteral("ButtonScrollBar")), nullptr);
    // We used to open one row short, the selected last button hidden.
    QRadioButton* last = group->Buttons().last();
    EXPECT_TRUE(last->isChecked());
    EXPECT_TRUE(last->isVisible());
    EXPECT_TRUE(group->VisibleButtonArea().contains(last->geometry()));
    EXPECT_EQ(m_form->CurrentSettings().Height, 340); // the default outer height
}
