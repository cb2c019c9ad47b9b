// The date pickers as a user and a screen reader meet them: their accessible
// names and their drop-down calendar, opened with the real key.

#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "TestMainWindowServices.h"
#include "ui_MainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PickerCalendarTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TFakeAssociations m_associations;
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    std::unique_ptr<TMainWindow> m_form;

    QString DataFolder() const { return m_root.filePath(QStringLiteral("data/")); }

    void Start()
    {
        m_form = std::make_unique<TMainWindow>(
            *m_model, TestMainWindowServices(m_messages, m_clock, m_associations, DataFolder()));
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    Ui::TMainWindow& Ui() { return m_form->Controls(); }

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
