// The main window's live answer, driven through its widgets.

#include "MainWindowTest.h"
#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "StartedProgram.h"
#include "HintSwitch.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "TestMainWindowServices.h"
#include "MainWindowControls.h"

#include <QHelpEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PeriodDisplayTest : public TMainWindowTest {
protected:
    // Builds the window the way the program starts it, but with recorded messages and the fixed
    // clock. The wait matters: the tests click at positions inside widgets, so the window has to
    // be on screen first.
    void SetUp() override
    {
        const QString data = DataFolder();
        m_form = TStartedProgram(*m_model, TestMainWindowServices(m_messages, m_clock, m_associations, data));
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }

    QString Message() { return Ui().LabelMessage->text(); }
    QString Workday() { return Ui().LabelWorkday->text(); }
    QString Holiday() { return Ui().LabelHoliday->text(); }

    // Clicks the left part of the button at half its height with a real mouse event, so the whole
    // path from widget to labels runs. A failed check leaves only this helper; the calling test
    // goes on.
    void ClickButton(TRadioGroup* group, int index)
    {
        QRadioButton* button = group->Button(index);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
};

} // namespace

TEST_F(PeriodDisplayTest, FirstDisplayShowsTodayToToday)
{
    // The start day is not counted unless its box is checked, so a period from today to today has
    // 0 days.
    EXPECT_EQ(Message(), QStringLiteral("今日から今日まで 0日"));
    EXPECT_EQ(Workday(), QStringLiteral("平日： 0日"));
    EXPECT_EQ(Holiday(), QStringLiteral("休日： 0日"));
    EXPECT_EQ(Ui().LabelMessage->toolTip(), QStringLiteral("日数が大きいときに年月をヒント表示します"));
    // With 0 days the hint is only an explanation, so it is not one of those shown even when hints
    // are switched off.
    EXPECT_FALSE(THintSwitch::ShowsAlways(Ui().LabelHoliday));
    EXPECT_EQ(Ui().FromDatePicker->date(), QDate(2026, 12, 16));
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(PeriodDisplayTest, ClickingANamedDateCountsThePeriod)
{
    ClickButton(Ui().ToGroup, 1); // 次の誕生日: 2027-04-01
    EXPECT_EQ(Ui().ToGroup->ItemIndex(), 1);
    // The group's choice is carried into the picker. From there 15 days of December, 31, 28 and 31
    // of the next months and 1 of April make the 106 below.
    EXPECT_EQ(Ui().ToDatePicker->date(), QDate(2027, 4, 1));
    // 12/17 .. 4/1: 30 weekend days, 12/29-1/1, 1/11, 2/11, 2/23 and the substitute 3/22.
    EXPECT_EQ(Message(), QStringLiteral("今日から次の誕生日まで 106日"));
    EXPECT_EQ(Workday(), QStringLiteral("平日： 68日"));
    EXPECT_EQ(Holiday(), QStringLiteral("休日： 38日"));
    // Whole months only: 16 December to 16 March is three, and the 16 days left over are dropped.
    // The shares are cut in the same way, 68 of 106 being 64.1 and 38 of 106 being 35.8.
    EXPECT_EQ(Ui().LabelMessage->toolTip(), QStringLiteral("3ヶ月"));
    EXPECT_TRUE(THintSwitch::ShowsAlways(Ui().LabelMessage));
    EXPECT_EQ(Ui().LabelWorkday->toolTip(), QStringLiteral("平日の割合 64%"));
    EXPECT_EQ(Ui().LabelHoliday->toolTip(), QStringLiteral("休日の割合 35%"));

    // Counting the start day adds today (a Wednesday, a working day).
    QTest::mouseClick(Ui().CountStartDayBox, Qt::LeftButton, {}, QPoint(6, Ui().CountStartDayBox->height() / 2));
    EXPECT_TRUE(Ui().CountStartDayBox->isChecked());
    EXPECT_EQ(Message(), QStringLiteral("今日から次の誕生日まで 107日"));
    EXPECT_EQ(Workday(), QStringLiteral("平日： 69日"));

    // Without national holidays only weekends and the year end remain.
    QTest::mouseClick(Ui().IgnoreNationalBox, Qt::LeftButton, {}, QPoint(6, Ui().IgnoreNationalBox->height() / 2));
    EXPECT_TRUE(m_model->IgnoreNational);
    // The four days lost from 38 are 1/11, 2/11, 2/23 and 3/22. New Year's Day still rests as part
    // of the year end.
    EXPECT_EQ(Holiday(), QStringLiteral("休日： 34日"));
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(PeriodDisplayTest, APickerChangedByHandDropsItsGroupsSelectionAndPhrase)
{
    ClickButton(Ui().ToGroup, 1);
    // Only the side that was changed loses its selection and phrase. The caption therefore begins
    // with the to phrase, and 1 January to 1 April gives 30 + 28 + 31 + 1 = 90 days.
    Ui().FromDatePicker->setDate(QDate(2027, 1, 1)); // as the user's edit does
    EXPECT_EQ(Ui().FromGroup->ItemIndex(), -1);
    EXPECT_EQ(Ui().ToGroup->ItemIndex(), 1);
    EXPECT_EQ(m_form->FromPhrase(), QString());
    EXPECT_EQ(Message(), QStringLiteral("次の誕生日まで 90日"));

    // 2 December to 1 January is 30 days, counted the same in either direction. Both phrases are
    // gone now, which leaves the leading space.
    Ui().ToDatePicker->setDate(QDate(2026, 12, 2)); // before the from date: the same as reversed
    EXPECT_EQ(Ui().ToGroup->ItemIndex(), -1);
    EXPECT_EQ(Message(), QStringLiteral(" 30日"));
}

TEST_F(PeriodDisplayTest, TheWholeRange)
{
    // The longest period the pickers allow. Up to 3000-01-01 it would be 510,974 days, and the
    // last allowed day is one less.
    Ui().FromDatePicker->setDate(QDate(1601, 1, 1));
    Ui().ToDatePicker->setDate(QDate(2999, 12, 31));
    EXPECT_EQ(Message(), QStringLiteral(" 510,973日"));
    EXPECT_EQ(Ui().LabelMessage->toolTip(), QStringLiteral("1,399年"));
    // The pickers stop at the ends of the range.
    Ui().ToDatePicker->setDate(QDate(3000, 1, 1));
    EXPECT_EQ(Ui().ToDatePicker->date(), QDate(2999, 12, 31));
}

TEST_F(PeriodDisplayTest, AButtonWithoutADateFallsBackToToday)
{
    Ui().FromGroup->SetItems({QStringLiteral("今日"), QStringLiteral("無い日")});
    // The click moves through three places: the message appears, the group goes back to "今日" and
    // the picker shows today's date.
    ClickButton(Ui().FromGroup, 1);
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("日付が定義されていません。追加して下さい。")});
    EXPECT_EQ(Ui().FromGroup->ItemIndex(), 0);
    EXPECT_EQ(Ui().FromDatePicker->date(), QDate(2026, 12, 16));
    EXPECT_TRUE(Message().startsWith(QStringLiteral("今日から")));
}

TEST_F(PeriodDisplayTest, HintsFollowTheSwitchExceptThoseShownAlways)
{
    // The 106 days give the message label a real hint, 3ヶ月, which is marked as shown always. The
    // test needs such a label beside an ordinary one.
    ClickButton(Ui().ToGroup, 1);
    THintSwitch& hints = (*m_form->findChild<THintSwitch*>());
    // Hands the filter a tooltip event directly instead of waiting for a hover. A result of true
    // means the event stops there and no hint appears.
    auto filtered = [&hints](QWidget* w) {
        QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), w->mapToGlobal(QPoint(1, 1)));
        return hints.eventFilter(w, &event);
    };
    hints.SetOn(false);
    EXPECT_TRUE(filtered(Ui().FromDatePicker));        // swallowed
    EXPECT_FALSE(filtered(Ui().LabelMessage)); // years and months: shown always
    hints.SetOn(true);
    EXPECT_FALSE(filtered(Ui().FromDatePicker));
}
