// The date pickers as a user and a screen reader meet them: their accessible
// names and their drop-down calendar, opened with the real key.

#include "MainWindowTest.h"
#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "TestMainWindowServices.h"
#include "MainWindowControls.h"
#include "RestDayCalendar.h"

#include <QAccessible>
#include <QAbstractItemModel>
#include <QFile>
#include <QFont>
#include <QDir>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
#include <QRadioButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PickerCalendarTest : public TMainWindowTest {
protected:
    // Opens picker's calendar with a click on its arrow; returns it once shown.
    QCalendarWidget* OpenCalendar(QDateEdit* picker)
    {
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
        QCalendarWidget* calendar = picker->calendarWidget();
        if (!calendar || !QTest::qWaitFor([&] { return calendar->isVisible(); }))
            return nullptr;
        return calendar;
    }
};

// The header as the eye reads it: the texts of the year and month buttons, left to right.
QString HeaderText(const QCalendarWidget* calendar)
{
    const auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    const auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    if (!month || !year)
        return QStringLiteral("(no header)");
    return year->x() < month->x() ? year->text() + month->text() : month->text() + year->text();
}

} // namespace

TEST_F(PickerCalendarTest, PickersAreNamedAfterTheirGroups)
{
    Start();
    const struct {
        QDateEdit* Picker;
        const char16_t* Name;
    } kCases[] = {{Ui().FromDatePicker, u"この日から"}, {Ui().ToDatePicker, u"この日まで"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Picker->objectName().toStdString());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.Picker);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::SpinBox);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf16(c.Name));
    }
}

TEST_F(PickerCalendarTest, CalendarHeaderReadsYearThenMonth)
{
    Start();
    QCalendarWidget* calendar = OpenCalendar(Ui().FromDatePicker);
    ASSERT_NE(calendar, nullptr);
    // We used to show 「12月 2026」.
    EXPECT_EQ(HeaderText(calendar), QStringLiteral("2026年12月"));
    // Paging on with the real button rewrites the year: it keeps its "年".
    auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(HeaderText(calendar), QStringLiteral("2027年1月"));
    // A typed year: the header shows it with its "年".
    auto* yearButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    QTest::mouseClick(yearButton, Qt::LeftButton);
    auto* yearEdit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    ASSERT_NE(yearEdit, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return yearEdit->isVisible(); }));
    yearEdit->selectAll();
    QTest::keyClicks(yearEdit, QStringLiteral("2030"));
    QTest::keyClick(yearEdit, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !yearEdit->isVisible(); }));
    EXPECT_EQ(HeaderText(calendar), QStringLiteral("2030年1月"));
    QTest::keyClick(calendar, Qt::Key_Escape);
}

namespace {

// The cell of day in the month the calendar shows (not a day of the months
// around it), or an invalid index.
QModelIndex CellOf(QCalendarWidget* calendar, int day)
{
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view)
        return {};
    const QAbstractItemModel* model = view->model();
    // Row 0 holds the weekday names; column 0 the week numbers where shown.
    const int firstColumn = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = firstColumn; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index, Qt::DisplayRole).toInt() != day)
                continue;
            // Small numbers in the last rows and large ones in the first rows
            // belong to the months around.
            if ((row <= 2 && day > 20) || (row >= 4 && day < 15))
                continue;
            return index;
        }
    }
    return {};
}

// What a hover over the day shows: the tooltip the view puts up for the
// cell under the pointer.
QString HoverText(QCalendarWidget* calendar, int day)
{
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    const QModelIndex index = CellOf(calendar, day);
    if (!view || !index.isValid())
        return QStringLiteral("(no cell)");
    QToolTip::hideText(); // it fades out: wait until the last day's tooltip is gone
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("(the last tooltip stays)");
    const QPoint at = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), at);
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    QTest::qWait(50);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QColor ShownColour(QCalendarWidget* calendar, int day)
{
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    return view->model()->data(CellOf(calendar, day), Qt::ForegroundRole).value<QColor>();
}

} // namespace

TEST_F(PickerCalendarTest, TheCalendarShowsAndNamesTheRestDaysOfTheRules)
{
    // Only Sundays rest every week; a workplace rest day on 1 May; 4 May
    // (みどりの日) a forced working day.
    QDir().mkpath(DataFolder());
    QFile special(DataFolder() + QStringLiteral("Specialday.TXT"));
    ASSERT_TRUE(special.open(QIODevice::WriteOnly));
    special.write("[Holiday of Week]\r\nSun\r\n\r\n[Special Holiday]\r\n5/1 # \xE5\x89\xB5\xE7\xAB\x8B\xE8\xA8\x98\xE5\xBF\xB5\xE6\x97\xA5\r\n"
                  "\r\n[Working Holiday]\r\n2026/5/4\r\n");
    special.close();
    Start();
    Ui().FromDatePicker->setDate(QDate(2026, 5, 20));
    QCalendarWidget* calendar = OpenCalendar(Ui().FromDatePicker);
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(calendar->monthShown(), 5);
    const QColor rest = ShownColour(calendar, 5);
    const QColor plain = ShownColour(calendar, 7);
    EXPECT_NE(rest, plain);
    EXPECT_EQ(plain, calendar->palette().color(QPalette::Text));

    // May 2026 (1 May a Friday): the days as the rules make them; the names
    // come from Holiday.TXT's and Specialday.TXT's comments and the built-in rules.
    struct TDay {
        int Day;
        bool Rest;
        const char16_t* Hover;
    };
    const auto check = [&](const char* when, std::initializer_list<TDay> days) {
        SCOPED_TRACE(when);
        for (const TDay& d : days) {
            SCOPED_TRACE(d.Day);
            EXPECT_EQ(ShownColour(calendar, d.Day), d.Rest ? rest : plain);
            EXPECT_EQ(HoverText(calendar, d.Day), QString::fromUtf16(d.Hover));
        }
    };
    check("as loaded", {
                           {1, true, u"創立記念日"},
                           {2, false, u""}, // a Saturday the rules leave a working day
                           {3, true, u"憲法記念日"},
                           {4, false, u"出勤日"}, // みどりの日, but a forced working day
                           {5, true, u"こどもの日"},
                           {6, true, u"振替休日"},
                           {7, false, u""},
                           {10, true, u"週休日"},
                       });

    // "祝日を無視": the rules are loaded again and the calendar follows at once.
    QTest::keyClick(calendar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }));
    QTest::mouseClick(Ui().IgnoreNationalBox, Qt::LeftButton, {}, QPoint(6, Ui().IgnoreNationalBox->height() / 2));
    ASSERT_TRUE(Ui().IgnoreNationalBox->isChecked());
    calendar = OpenCalendar(Ui().FromDatePicker);
    ASSERT_NE(calendar, nullptr);
    check("national holidays ignored", {
                                           {1, true, u"創立記念日"},
                                           {3, true, u"週休日"},
                                           {4, false, u"出勤日"},
                                           {5, false, u""},
                                           {6, false, u""},
                                       });
    QTest::keyClick(calendar, Qt::Key_Escape);
}

// Each calendar is made when its picker first drops it down: made only
// after a reload of the rules, it is still the rest-day calendar and shows
// the rules as they are then.
TEST_F(PickerCalendarTest, ACalendarFirstOpenedAfterAReloadShowsTheRulesLoadedLast)
{
    Start();
    // "祝日を無視" before either calendar was made: 3 May 2026 (憲法記念日, a
    // Sunday) stays a rest day as a Sunday, 5 May (こどもの日) is a plain day.
    QTest::mouseClick(Ui().IgnoreNationalBox, Qt::LeftButton, {}, QPoint(6, Ui().IgnoreNationalBox->height() / 2));
    ASSERT_TRUE(Ui().IgnoreNationalBox->isChecked());
    for (QDateEdit* picker : {Ui().FromDatePicker, Ui().ToDatePicker}) {
        SCOPED_TRACE(picker->objectName().toStdString());
        picker->setDate(QDate(2026, 5, 20));
        QCalendarWidget* calendar = OpenCalendar(picker);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(HeaderText(calendar), QStringLiteral("2026年5月"));
        EXPECT_EQ(HoverText(calendar, 3), QStringLiteral("週休日"));
        EXPECT_EQ(HoverText(calendar, 5), QString());
        EXPECT_NE(ShownColour(calendar, 3), ShownColour(calendar, 5));
        QTest::keyClick(calendar, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }));
    }
}

TEST_F(PickerCalendarTest, F4AndAltDownOpenTheCalendarAndEscapeClosesIt)
{
    Start();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F4, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        SCOPED_TRACE(key);
        TDatePicker* picker = Ui().ToDatePicker;
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker, key, modifiers);
        EXPECT_EQ(picker->date(), QDate(2026, 12, 16)); // we used to step the day back on Alt+Down
        QCalendarWidget* calendar = picker->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }));
        EXPECT_NE(qobject_cast<TRestDayCalendar*>(calendar), nullptr);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()->focusWidget() : calendar,
                        Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }));
        EXPECT_EQ(picker->date(), QDate(2026, 12, 16));
    }
}

TEST_F(PickerCalendarTest, TheCalendarLooksAsJapaneseCalendarsDo)
{
    // Saturdays and Sundays rest every week.
    QDir().mkpath(DataFolder());
    QFile special(DataFolder() + QStringLiteral("Specialday.TXT"));
    ASSERT_TRUE(special.open(QIODevice::WriteOnly));
    special.write("[Holiday of Week]\r\nSat\r\nSun\r\n");
    special.close();
    Start();
    Ui().FromDatePicker->setDate(QDate(2028, 4, 20));
    QCalendarWidget* calendar = OpenCalendar(Ui().FromDatePicker);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().language(), QLocale::Japanese);
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader); // no week numbers
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    QStringList weekdays;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        weekdays << view->model()->data(view->model()->index(0, column), Qt::DisplayRole).toString();
    EXPECT_EQ(weekdays.join(u' '), QStringLiteral("日 月 火 水 木 金 土"));

    // April 2028: 29 April (昭和の日) a Saturday, 22 April a plain Saturday, 23 a Sunday.
    const QColor red = ShownColour(calendar, 23);
    const QColor blue = ShownColour(calendar, 22);
    const QColor plain = ShownColour(calendar, 20);
    EXPECT_EQ(red.red() > red.blue(), true) << red.name().toStdString();
    EXPECT_EQ(blue.blue() > blue.red(), true) << blue.name().toStdString();
    EXPECT_EQ(plain, calendar->palette().color(QPalette::Text));
    EXPECT_EQ(ShownColour(calendar, 29), red); // a holiday on a Saturday is a holiday
    // Not by colour alone: rest days are bold.
    const auto bold = [&](int day) {
        return view->model()->data(CellOf(calendar, day), Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_TRUE(bold(22));
    EXPECT_TRUE(bold(23));
    EXPECT_TRUE(bold(29));
    EXPECT_FALSE(bold(20));
    QTest::keyClick(calendar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }));

    // "和暦で表示": the era year of the month shown in the header.
    m_form->SetEraShown(true);
    const struct {
        QDate Date;
        const char16_t* Header;
    } kCases[] = {{QDate(2028, 4, 20), u"2028年（令和10年）4月"},
                  {QDate(2019, 4, 30), u"2019年（平成31年）4月"},
                  {QDate(2019, 5, 1), u"2019年（令和元年）5月"},
                  {QDate(1872, 12, 1), u"1872年12月"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Date.toString(Qt::ISODate).toStdString());
        Ui().FromDatePicker->setDate(c.Date);
        calendar = OpenCalendar(Ui().FromDatePicker);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(HeaderText(calendar), QString::fromUtf16(c.Header));
        QTest::keyClick(calendar, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }));
    }
    m_form->SetEraShown(false);
    calendar = OpenCalendar(Ui().FromDatePicker);
    EXPECT_EQ(HeaderText(calendar), QStringLiteral("1872年12月"));
    Ui().FromDatePicker->setDate(QDate(2028, 4, 20));
    EXPECT_EQ(HeaderText(calendar), QStringLiteral("2028年4月"));
    QTest::keyClick(calendar, Qt::Key_Escape);
}

TEST_F(PickerCalendarTest, AScreenReadersToggleOfANamedDateButtonSelectsItsDate)
{
    Start();
    QRadioButton* button = Ui().FromGroup->Button(1);
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->actionInterface(), nullptr);
    // We used to check the button and leave the group's date and the counts as they were.
    ASSERT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ui().FromGroup->ItemIndex() == 1; }));
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(m_form->FromPhrase(), button->text() + QStringLiteral("から"));
}
