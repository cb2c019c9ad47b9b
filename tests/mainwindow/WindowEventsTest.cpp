// The main window's reactions, each driven by the real event on the real
// widget: right clicks through the window system, the menu key, arrow keys,
// Tab, clicks into the date pickers and the check boxes.

#include "MainWindowTest.h"
#include "MenuMetrics.h"
#include "DataFolder.h"
#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "SystemMenu.h"
#include "TestMainWindowServices.h"
#include "MainWindowControls.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

// What a popup menu showed: each action's caption and enabled state, with the
// captions of its submenu's actions.
struct TMenuItem {
    QString Caption;
    bool Enabled;
    // Only whether a submenu exists is kept, not what it holds.
    bool HasSubmenu;
    // Lets EXPECT_EQ compare whole lists of items, order included.
    bool operator==(const TMenuItem&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, where it
// would otherwise print raw bytes. The two flags appear as 1 or 0.
void PrintTo(const TMenuItem& item, std::ostream* os)
{
    *os << '{' << item.Caption.toStdString() << ", " << item.Enabled << ", " << item.HasSubmenu << '}';
}

QList<TMenuItem> ItemsOf(const QMenu* menu)
{
    // Texts and flags are copied out, so the list stays usable after the menu has closed.
    // Separators are left out, so indexes into the result count real items only: 3 is the delete
    // command, whatever lines are drawn between.
    QList<TMenuItem> items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items.append({action->text(), action->isEnabled(), action->menu() != nullptr});
    return items;
}

// Adds to the main window fixture what these tests need: data files, popup menus that block their
// caller, and right clicks sent through the window system. Tests that need their own Day.TXT or
// INI file call WriteData before Start, so that the window finds the files when it comes up.
class WindowEventsTest : public TMainWindowTest {
protected:
    void WriteData(const QString& name, const QString& text)
    {
        // The folder may not exist yet, since this runs before the window is started. An existing
        // file of the same name is replaced whole.
        QDir().mkpath(DataFolder());
        QFile f(DataFolder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Runs trigger; when a popup menu opens, hands it to inspect and closes it
    // (inspect may trigger one of its actions). Returns whether a menu opened.
    bool WithPopup(const std::function<void()>& trigger, const std::function<void(QMenu&)>& inspect)
    {
        bool opened = false;
        // A popup run with exec doesn't return until it is closed, so the code after trigger can't
        // reach it. The timer fires inside the menu's own event loop and does the looking and the
        // closing from there.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Null both when no popup is up and when the popup is not a menu; in either case the
            // next tick looks again.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before inspect runs, because a triggered action may spin the event loop and
            // would let the timer enter this handler a second time.
            poll.stop();
            opened = true;
            inspect(*menu);
            // inspect may already have closed the menu. If it is still open, it must be closed
            // here, or exec would never return to trigger.
            if (menu->isVisible())
                menu->close();
        });
        // Must come before trigger, which may block until the timer has closed the menu.
        poll.start();
        trigger();
        // A menu that opened has been handled inside trigger (exec returns on close).
        QTest::qWait(opened ? 0 : 200);
        // The handler holds references to this call's locals, so it must not fire once the call is
        // over. When no menu came, the timer is still running at this point.
        poll.stop();
        return opened;
    }

    // A right click at pos in widget, through the window system (press and
    // release on the window), as a mouse gives it.
    void RightClick(QWidget* widget, QPoint pos)
    {
        QWindow* window = m_form->windowHandle();
        // Events sent to the window need window coordinates, not those of the widget.
        const QPoint at = widget->mapTo(m_form.get(), pos);
        // Whether the press or the release opens a context menu depends on the platform, so both
        // are sent.
        QTest::mousePress(window, Qt::RightButton, {}, at);
        QTest::mouseRelease(window, Qt::RightButton, {}, at);
    }
};

} // namespace

TEST_F(WindowEventsTest, RightClickOnAButtonOrTheGroupOpensTheButtonMenu)
{
    Start();
    // The second of several buttons can move both ways and is not the fixed 今日, so every command
    // is enabled.
    const QList<TMenuItem> onSecond = {{"上へ移動", true, false},
                                       {"下へ移動", true, false},
                                       {"ボタン表示の追加", true, true},
                                       {"ボタン表示の削除", true, false},
                                       {"日付の編集", true, false}};
    for (TRadioGroup* group : {Ui().FromGroup, Ui().ToGroup}) {
        SCOPED_TRACE(group->objectName().toStdString());
        QRadioButton* second = group->Button(1);
        QList<TMenuItem> shown;
        // On the button itself.
        EXPECT_TRUE(WithPopup([&] { RightClick(second, QPoint(8, second->height() / 2)); },
                              [&](QMenu& menu) { shown = ItemsOf(&menu); }));
        EXPECT_EQ(shown, onSecond);
        // On the group beside the button's text (still its row).
        shown.clear();
        // Four pixels inside the group's right edge, at the height of the second button's middle:
        // outside the text but still on that row.
        const QPoint besideSecond(group->width() - 4, second->mapTo(group, second->rect().center()).y());
        EXPECT_TRUE(WithPopup([&] { RightClick(group, besideSecond); }, [&](QMenu& menu) { shown = ItemsOf(&menu); }));
        EXPECT_EQ(shown, onSecond);
        // Above the first button (the caption): no menu.
        EXPECT_FALSE(WithPopup([&] { RightClick(group, QPoint(group->width() / 2, 2)); }, [](QMenu&) {}));
    }
}

TEST_F(WindowEventsTest, MenuKeyOnTheFocusedButtonOpensTheMenuForTheSelectedButton)
{
    Start();
    QRadioButton* first = Ui().ToGroup->Button(0);
    first->setFocus(Qt::TabFocusReason);
    QList<TMenuItem> shown;
    EXPECT_TRUE(WithPopup(
        [&] {
            // Sent straight to the button with the Keyboard reason, as the menu key gives it. The
            // position is only the button's centre, so the button is identified by the focus and
            // not by a mouse point.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, first->rect().center(),
                                      first->mapToGlobal(first->rect().center()));
            QApplication::sendEvent(first, &menuKey);
        },
        [&](QMenu& menu) { shown = ItemsOf(&menu); }));
    // Fatal, because the entries are read by index below.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0], (TMenuItem{"上へ移動", false, false}));    // on the first button
    EXPECT_EQ(shown[3], (TMenuItem{"ボタン表示の削除", false, false})); // "今日"
}

TEST_F(WindowEventsTest, ShiftF10OpensTheFocusedButtonsMenuElseTheWindowMenu)
{
    Start();
    // Read from the menu object before it is opened, so the window menu is compared with itself
    // and its captions needn't be repeated here.
    const QList<TMenuItem> windowMenu = ItemsOf((*m_form->findChild<TSystemMenu*>()).Menu());
    // For the first button, 今日: it can't move further up and can't be removed.
    const QList<TMenuItem> buttonMenu = {{"上へ移動", false, false},
                                         {"下へ移動", true, false},
                                         {"ボタン表示の追加", true, true},
                                         {"ボタン表示の削除", false, false},
                                         {"日付の編集", true, false}};
    const struct {
        const char* Name;
        QWidget* Focus;
        Qt::KeyboardModifiers Modifiers;
        // Refers to one of the two lists above, which therefore have to outlive the table.
        const QList<TMenuItem>& Expected;
    } kCases[] = {
        // We used to open nothing here: only the Menu key opened the buttons' menu.
        {"Shift+F10 on a named-date button", Ui().ToGroup->Button(0), Qt::ShiftModifier, buttonMenu},
        {"F10 on a named-date button", Ui().ToGroup->Button(0), Qt::NoModifier, windowMenu},
        {"Shift+F10 on a check box", Ui().CountStartDayBox, Qt::ShiftModifier, windowMenu},
        {"Shift+F10 in a picker", Ui().FromDatePicker, Qt::ShiftModifier, windowMenu},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QApplication::setActiveWindow(m_form.get()); // back from the last menu
        c.Focus->setFocus(Qt::TabFocusReason);
        // The widget that really holds the focus may be an inner one, such as a picker's edit
        // field. The key has to go there, as a keyboard would send it.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QList<TMenuItem> shown;
        EXPECT_TRUE(WithPopup([&] { QTest::keyClick(focus, Qt::Key_F10, c.Modifiers); },
                              [&](QMenu& menu) { shown = ItemsOf(&menu); }));
        EXPECT_EQ(shown, c.Expected);
    }
}

TEST_F(WindowEventsTest, MenuCommandsActOnTheButtonUnderTheClick)
{
    Start();
    TRadioGroup* group = Ui().FromGroup;
    // Right-clicks the given button and triggers the command with this caption, or with subCaption
    // the matching entry of its submenu. The captions must match exactly, and a caption that isn't
    // found triggers nothing, so the check after each call is what shows that the command ran.
    auto choose = [&](int button, const QString& caption, const QString& subCaption = QString()) {
        QRadioButton* b = group->Button(button);
        ASSERT_TRUE(WithPopup([&] { RightClick(b, QPoint(8, b->height() / 2)); },
                              [&](QMenu& menu) {
                                  for (QAction* a : menu.actions()) {
                                      if (a->text() != caption)
                                          continue;
                                      if (subCaption.isEmpty()) {
                                          a->trigger();
                                      } else {
                                          ASSERT_NE(a->menu(), nullptr);
                                          for (QAction* s : a->menu()->actions())
                                              if (s->text() == subCaption)
                                                  s->trigger();
                                      }
                                  }
                              }));
    };
    // The group starts as 今日, 誕生日, 今年の元旦. Moving index 1 up swaps the first two.
    choose(1, QStringLiteral("上へ移動"));
    EXPECT_EQ(group->Items(), (QStringList{"誕生日", "今日", "今年の元旦"}));
    // The selection follows the name and not the position: 今日 was selected at index 0 and is still
    // selected at index 1.
    EXPECT_EQ(group->SelectedText(), QStringLiteral("今日"));
    // The new button goes in directly below the clicked one, at index 2, and not at the end.
    choose(1, QStringLiteral("ボタン表示の追加"), QStringLiteral("年度末"));
    EXPECT_EQ(group->Items(), (QStringList{"誕生日", "今日", "年度末", "今年の元旦"}));
    QTest::mouseClick(group->Button(2), Qt::LeftButton, {}, QPoint(8, group->Button(2)->height() / 2));
    // Six characters reach just past から, enough to show the new start of the phrase without fixing
    // the day count.
    EXPECT_EQ(Ui().LabelMessage->text().left(6), QStringLiteral("年度末から今"));
    choose(2, QStringLiteral("ボタン表示の削除"));
    EXPECT_EQ(group->Items(), (QStringList{"誕生日", "今日", "今年の元旦"}));
    // Removing the selected button doesn't leave the group without a selection: it falls back to
    // 今日, and the message is worked out again from there.
    EXPECT_EQ(group->SelectedText(), QStringLiteral("今日"));
    EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral("今日から今日まで 0日"));
    int editorRequests = 0;
    QObject::connect(m_form.get(), &TMainWindow::EditNamedDatesRequested, [&] { ++editorRequests; });
    choose(0, QStringLiteral("日付の編集"));
    EXPECT_EQ(editorRequests, 1);
}

TEST_F(WindowEventsTest, AddWithNothingToOfferHasNoSubmenuAndDoesNothing)
{
    // Both dates defined here are already buttons of the group, so there is nothing left to add.
    WriteData(QStringLiteral("Day.TXT"), QStringLiteral("今日,Today\r\n誕生日,1990/4/1\r\n"));
    WriteData(QStringLiteral("Quorvane.INI"), QStringLiteral("[RGFrom]\r\nItems=今日,誕生日\r\n"));
    Start();
    QRadioButton* b = Ui().FromGroup->Button(0);
    QList<TMenuItem> shown;
    ASSERT_TRUE(WithPopup([&] { RightClick(b, QPoint(8, b->height() / 2)); },
                          [&](QMenu& menu) {
                              shown = ItemsOf(&menu);
                              for (QAction* a : menu.actions())
                                  if (a->text() == QStringLiteral("ボタン表示の追加"))
                                      a->trigger();
                          }));
    ASSERT_EQ(shown.size(), 5);
    // The command stays enabled but has no submenu, and triggering it leaves the items as they
    // were.
    EXPECT_EQ(shown[2], (TMenuItem{"ボタン表示の追加", true, false}));
    EXPECT_EQ(Ui().FromGroup->Items(), (QStringList{"今日", "誕生日"}));
}

TEST_F(WindowEventsTest, ButtonsAreRadioButtonsWithOneTabStopPerGroupAndArrowKeys)
{
    Start();
    for (TRadioGroup* group : {Ui().FromGroup, Ui().ToGroup}) {
        for (int i = 0; i < group->Count(); ++i) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(group->Button(i));
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::RadioButton) << group->Text(i).toStdString();
        }
    }
    // Top to bottom: the pickers, each group once (its selected button), the
    // check boxes, then round to the menu button at the top-left corner.
    Ui().ToGroup->SetItemIndex(2);
    Ui().FromDatePicker->setFocus(Qt::TabFocusReason);
    QWidget* menuButton = m_form->findChild<QWidget*>(QStringLiteral("SystemMenuButton"));
    const QList<QWidget*> order = {Ui().ToDatePicker, Ui().FromGroup->Button(0), Ui().ToGroup->Button(2), Ui().CountStartDayBox,
                                   Ui().IgnoreNationalBox, menuButton, Ui().FromDatePicker};
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The pickers' inner edit field counts as the picker.
        if (focus && focus->parentWidget() && qobject_cast<QDateEdit*>(focus->parentWidget()))
            focus = focus->parentWidget();
        EXPECT_EQ(focus, expected) << (focus ? focus->objectName().toStdString() : "none") << " instead of "
                                   << expected->objectName().toStdString() << " in "
                                   << (focus && focus->parentWidget() ? focus->parentWidget()->objectName().toStdString() : "");
    }
    // Arrows move the selection, running the click reaction, and wrap at the ends.
    QRadioButton* today = Ui().FromGroup->Button(0);
    today->setFocus(Qt::TabFocusReason);
    QTest::keyClick(today, Qt::Key_Down);
    EXPECT_EQ(Ui().FromGroup->ItemIndex(), 1);
    EXPECT_TRUE(Ui().FromGroup->Button(1)->hasFocus());
    EXPECT_TRUE(Ui().FromGroup->Button(1)->isChecked());
    EXPECT_TRUE(Ui().LabelMessage->text().startsWith(QStringLiteral("誕生日から")));
    QTest::keyClick(Ui().FromGroup->Button(1), Qt::Key_Up);
    QTest::keyClick(Ui().FromGroup->Button(0), Qt::Key_Up);
    EXPECT_EQ(Ui().FromGroup->ItemIndex(), 2);
    EXPECT_TRUE(Ui().LabelMessage->text().startsWith(QStringLiteral("今年の元旦から")));
    // Only the selected button is a Tab stop.
    EXPECT_EQ(Ui().FromGroup->Button(2)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(Ui().FromGroup->Button(0)->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(WindowEventsTest, ClickingIntoAPickerFieldAndTypingReplacesThatField)
{
    Start();
    QDateEdit* picker = Ui().FromDatePicker;
    ASSERT_EQ(picker->date(), QDate(2026, 12, 16));
    auto* edit = picker->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->text(), QStringLiteral("2026年12月16日"));
    // A point where a click puts the cursor at position i of the text.
    auto pointAt = [&](int i) {
        for (int x = 0; x < edit->width(); ++x)
            if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == i)
                return QPoint(x + 1, edit->height() / 2);
        return QPoint(-1, -1);
    };
    const QPoint month = pointAt(6); // between the two digits of "12"
    const QPoint year = pointAt(2);
    ASSERT_GE(month.x(), 0);
    ASSERT_GE(year.x(), 0);
    QTest::mouseClick(edit, Qt::LeftButton, {}, month);
    // One digit replaces the whole month, although the cursor stood in the middle of it: 12
    // becomes 3, while the year and the day stay.
    QTest::keyClicks(edit, QStringLiteral("3"));
    EXPECT_EQ(picker->date(), QDate(2026, 3, 16));
    QTest::mouseClick(edit, Qt::LeftButton, {}, year);
    // A click inside another field starts that field afresh in the same way, and all four digits
    // go into the year.
    QTest::keyClicks(edit, QStringLiteral("2020"));
    EXPECT_EQ(picker->date(), QDate(2020, 3, 16));
    // The hand-picked date ends the named date's phrase.
    EXPECT_EQ(Ui().FromGroup->ItemIndex(), -1);
}

TEST_F(WindowEventsTest, ManyButtonsScrollInTheirGroupPastTheScreensHeight)
{
    QStringList names;
    QString day = QStringLiteral("今日,Today\r\n");
    for (int i = 1; i < 40; ++i) {
        names.append(QStringLiteral("日%1").arg(i));
        day += QStringLiteral("日%1,2026/1/%2\r\n").arg(i).arg((i - 1) % 28 + 1);
    }
    WriteData(QStringLiteral("Day.TXT"), day);
    WriteData(QStringLiteral("Quorvane.INI"), QStringLiteral("[RGFrom]\r\nItems=今日,%1\r\n").arg(names.join(u',')));
    Start();
    TRadioGroup* group = Ui().FromGroup;
    ASSERT_EQ(group->Count(), 40);
    for (int i = 0; i < group->Count(); ++i) {
        SCOPED_TRACE(i);
        QRadioButton* b = group->Button(i);
        EXPECT_GE(b->height(), b->sizeHint().height());
        if (i > 0) {
            EXPECT_GE(b->geometry().top(), group->Button(i - 1)->geometry().bottom() + 1);
        }
    }
    // We used to make the window as tall as 40 rows, and never smaller
    // again: it grows as far as its screen has room, no further, and its
    // smallest size and the stored one stay.
    const QSize frame = m_form->frameGeometry().size() - m_form->size();
    EXPECT_EQ(m_form->minimumSize() + frame, QSize(340, 340));
    EXPECT_EQ(m_form->frameGeometry().width(), 340);
    EXPECT_EQ(m_form->frameGeometry().height(), m_form->screen()->availableGeometry().height());
    EXPECT_EQ(m_form->CurrentSettings().Height, 340);
    EXPECT_TRUE(Ui().CountStartDayBox->isVisibleTo(m_form.get()));
    EXPECT_LE(Ui().PanelCheckBox->geometry().bottom(), m_form->height());

    // The last button lies out of view; the arrow key that selects it (Up
    // wraps from the first) scrolls it into view, and so does Tab onto it.
    const QRect view = group->VisibleButtonArea();
    auto inView = [&](int i) {
        const QRect r(group->Button(i)->mapTo(group, QPoint(0, 0)), group->Button(i)->size());
        return view.contains(r);
    };
    ASSERT_TRUE(inView(0));
    ASSERT_FALSE(inView(39));
    group->Button(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(group->Button(0), Qt::Key_Up);
    EXPECT_EQ(group->ItemIndex(), 39);
    EXPECT_TRUE(group->Button(39)->hasFocus());
    EXPECT_TRUE(inView(39));
    EXPECT_FALSE(inView(0));
    Ui().ToDatePicker->setFocus(Qt::TabFocusReason);
    group->SetItemIndex(2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(group->Button(2)->hasFocus());
    EXPECT_TRUE(inView(2));

    // A right click on a button in view is a right click on that button.
    QRadioButton* third = group->Button(2);
    QList<TMenuItem> shown;
    ASSERT_TRUE(WithPopup([&] { RightClick(third, QPoint(8, third->height() / 2)); },
                          [&](QMenu& menu) {
                              shown = ItemsOf(&menu);
                              for (QAction* a : menu.actions())
                                  if (a->text() == QStringLiteral("下へ移動"))
                                      a->trigger();
                          }));
    EXPECT_EQ(group->Text(3), QStringLiteral("日2"));
}

TEST_F(WindowEventsTest, LongNamesAreShortenedButNeverTheCount)
{
    WriteData(QStringLiteral("Day.TXT"), QStringLiteral("今日,Today\r\n会社の創立記念日の翌営業日,2026/4/1\r\n"
                                                        "祖父母の金婚式記念日,2027/6/1\r\n"));
    WriteData(QStringLiteral("Quorvane.INI"), QStringLiteral("[RGFrom]\r\nIndex=1\r\nItems=今日,会社の創立記念日の翌営業日\r\n"
                                                             "[RGTo]\r\nIndex=1\r\nItems=今日,祖父母の金婚式記念日\r\n"));
    Start();
    const QString whole = QStringLiteral("会社の創立記念日の翌営業日から祖父母の金婚式記念日まで 426日");
    QLabel* line = Ui().LabelMessage;
    // We used to show "…から祖父母の" and no number at all; then the names
    // shortened with an ellipsis: now a smaller font or a second line comes
    // first, and an ellipsis only where even that has no room.
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("まで 426日"))) << line->text().toStdString();
    for (const QString& part : line->text().split(u'\n'))
        EXPECT_LE(line->fontMetrics().horizontalAdvance(part), line->contentsRect().width()) << part.toStdString();
    EXPECT_LE(line->geometry().bottom(), Ui().LabelWorkday->y());
    EXPECT_TRUE(line->toolTip().startsWith(whole + u'\n')) << line->toolTip().toStdString();
    EXPECT_TRUE(line->accessibleDescription().startsWith(whole));
    // A wider window shows the whole line again.
    m_form->resize(700, m_form->height());
    EXPECT_EQ(line->text(), whole);
    EXPECT_EQ(line->font().pixelSize(), 16);
    m_form->resize(340, m_form->height());
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("まで 426日")));

    // The buttons: the text is shortened, the name stays whole for the eye
    // (the hint) and for a screen reader.
    const struct {
        TRadioGroup* Group;
        const char16_t* Name;
    } kCases[] = {{Ui().FromGroup, u"会社の創立記念日の翌営業日"}, {Ui().ToGroup, u"祖父母の金婚式記念日"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Group->objectName().toStdString());
        QRadioButton* button = c.Group->Button(1);
        const QString name = QString::fromUtf16(c.Name);
        EXPECT_TRUE(button->text().endsWith(u'…')) << button->text().toStdString();
        EXPECT_LE(button->sizeHint().width(), button->width());
        EXPECT_EQ(button->toolTip(), name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), name);
    }
    EXPECT_EQ(Ui().FromGroup->Button(0)->text(), QStringLiteral("今日"));
    EXPECT_TRUE(Ui().FromGroup->Button(0)->toolTip().isEmpty());
}

TEST_F(WindowEventsTest, CountsFromIncompleteRulesAreShownAsUnknownUntilAReloadSucceeds)
{
    // Neither the file nor its folder exists yet, so the rules named in the settings can't be read
    // at the start.
    const QString gone = m_root.filePath(QStringLiteral("gone/Holiday.TXT"));
    WriteData(QStringLiteral("Quorvane.INI"), QStringLiteral("[File]\r\nHoliday=%1\r\n").arg(gone));
    Start();
    // The failed load is reported once. From then on the labels show ？ instead of counts made from
    // incomplete rules, and their hints name the file.
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(Ui().LabelHoliday->text(), QStringLiteral("休日： ？"));
    EXPECT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： ？"));
    EXPECT_TRUE(Ui().LabelHoliday->toolTip().contains(gone)) << Ui().LabelHoliday->toolTip().toStdString();
    EXPECT_TRUE(Ui().LabelWorkday->toolTip().contains(gone));
    EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral("今日から今日まで 0日")); // the day count needs no rules

    // Still unknown after a picker change and after a reload that fails again.
    Ui().ToDatePicker->setDate(QDate(2027, 1, 16));
    EXPECT_EQ(Ui().LabelHoliday->text(), QStringLiteral("休日： ？"));
    // A click on this box reloads the rules, as the second message shows. The picker change before
    // it recounted without a message.
    QTest::mouseClick(Ui().IgnoreNationalBox, Qt::LeftButton, {}, QPoint(6, Ui().IgnoreNationalBox->height() / 2));
    EXPECT_EQ(m_messages.Shown.size(), 2);
    EXPECT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： ？"));

    // The file appears; the next reload gives the counts back.
    QDir().mkpath(QFileInfo(gone).absolutePath());
    QFile holiday(gone);
    ASSERT_TRUE(holiday.open(QIODevice::WriteOnly));
    holiday.write("1/1\r\n");
    holiday.close();
    // The second click puts the box back to its starting state, so the counts below are those of
    // the default setting. The load succeeds and adds no message.
    QTest::mouseClick(Ui().IgnoreNationalBox, Qt::LeftButton, {}, QPoint(6, Ui().IgnoreNationalBox->height() / 2));
    EXPECT_EQ(m_messages.Shown.size(), 2);
    // 2026/12/17 to 2027/1/16: 9 weekend days, 12/29-1/3 adds 12/29, 12/30, 12/31 and 1/1 (weekdays).
    EXPECT_EQ(Ui().LabelHoliday->text(), QStringLiteral("休日： 13日"));
    EXPECT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： 18日"));
}

TEST(ProvisionDataFolder, CopiesNothingWhenNoStandardFolderWasFound)
{
    QTemporaryDir root;
    // A working directory that holds files of the standard names.
    const QString cwd = root.filePath(QStringLiteral("cwd"));
    QDir().mkpath(cwd);
    // If the empty folder name below were joined with a standard file name, the path would be
    // relative and would find this file in the working directory.
    QFile bait(cwd + QStringLiteral("/Day.TXT"));
    ASSERT_TRUE(bait.open(QIODevice::WriteOnly));
    bait.write("bait,2000/1/1\n");
    bait.close();
    // The working directory belongs to the whole process, so it is saved here and put back before
    // the checks, where a failure can't leave it changed for later tests.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd));
    const QString data = root.filePath(QStringLiteral("data/"));
    ProvisionDataFolder(data, QString(), DefinitionPathsIn(data));
    QDir::setCurrent(saved);
    // The data folder is still created when there is nothing to copy into it.
    EXPECT_TRUE(QDir(data).exists());
    EXPECT_TRUE(QDir(data).entryList(QDir::Files).isEmpty());
}

// A data folder of the user's that others may write (made by hand, or left
// by an umask of 000) is closed to them at the start; it used to stay open.
TEST(ProvisionDataFolder, AFolderOthersMayWriteBecomesTheUsersAlone)
{
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkdir(data));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0777), 0);
    ProvisionDataFolder(data, QString(), DefinitionPathsIn(data));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}
