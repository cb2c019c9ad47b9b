// Written dates typed into the real date pickers with real key and input
// method events, and "和暦で表示" on the real main window: the pickers, the
// period line and the settings file.

#include "MainWindowTest.h"
#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "IniFile.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "TestMainWindowServices.h"
#include "TypeText.h"
#include "MainWindowControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class EraDisplayTest : public TMainWindowTest {
protected:
    void SetUp() override { Start(); }

    static QString TextOf(TDatePicker* picker) { return picker->findChild<QLineEdit*>()->text(); }

    // Tabs into the picker (its whole text selected, as a keyboard user
    // meets it) and types text: ASCII as key clicks, the rest through the
    // input method.
    static void TypeIntoPicker(TDatePicker* picker, const QString& text)
    {
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        TypeText(picker, text);
    }
};

} // namespace

TEST_F(EraDisplayTest, TypedWrittenDatesSetThePickerOnEnterOrWhenTheFocusLeaves)
{
    const struct {
        const char* Typed;
        Qt::Key Commit; // Enter or Tab
        QDate Expected;
        const char* Days; // from today, 2026/12/16
    } kCases[] = {
        {"R9/3/31", Qt::Key_Return, QDate(2027, 3, 31), "105"},
        {"r9.3.30", Qt::Key_Tab, QDate(2027, 3, 30), "104"},
        {"H31-4-30", Qt::Key_Return, QDate(2019, 4, 30), "2,787"},
        {"令和9年3月29日", Qt::Key_Return, QDate(2027, 3, 29), "103"},
        {"令和元年5月1日", Qt::Key_Tab, QDate(2019, 5, 1), "2,786"},
        {"２０２７／３／２８", Qt::Key_Return, QDate(2027, 3, 28), "102"},
        {"20270327", Qt::Key_Return, QDate(2027, 3, 27), "101"},
        {"2027.3.26", Qt::Key_Return, QDate(2027, 3, 26), "100"},
    };
    TDatePicker* picker = Ui().ToDatePicker;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Typed);
        TypeIntoPicker(picker, QString::fromUtf8(c.Typed));
        EXPECT_EQ(TextOf(picker), QString::fromUtf8(c.Typed)); // as typed, until committed
        QTest::keyClick(picker, c.Commit);
        EXPECT_EQ(picker->date(), c.Expected);
        EXPECT_EQ(TextOf(picker), QStringLiteral("%1年%2月%3日")
                                      .arg(c.Expected.year())
                                      .arg(c.Expected.month())
                                      .arg(c.Expected.day()));
        // The display follows the picker, which ends the named date's phrase.
        EXPECT_EQ(Ui().ToGroup->ItemIndex(), -1);
        EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral("今日から %1日").arg(QString::fromUtf8(c.Days)));
    }
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(EraDisplayTest, ARefusedTypedDateIsExplainedUnderThePickerAndKeptForCorrecting)
{
    // The texts are the command-line tool's for the same input.
    const struct {
        const char* Typed;
        Qt::Key Commit;
        const char* Reason;
    } kCases[] = {
        {"2026/2/30", Qt::Key_Return, "\"2026/2/30\" は日付ではありません。"},
        {"昭和64年1月8日", Qt::Key_Tab, "昭和64年は1月7日までです。1月8日は平成元年1月8日です。"},
        {"abc", Qt::Key_Return, "\"abc\" は日付ではありません。"},
        {"R8/13/1", Qt::Key_Tab, "\"R8/13/1\" は日付ではありません。"},
    };
    TDatePicker* picker = Ui().ToDatePicker;
    auto* note = m_form->findChild<QLabel*>(QStringLiteral("ToDatePickerRefusal"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    const QRect groupBefore = Ui().ToGroup->geometry();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Typed);
        TypeIntoPicker(picker, QString::fromUtf8(c.Typed));
        QTest::keyClick(picker, c.Commit);
        EXPECT_EQ(picker->date(), QDate(2026, 12, 16)); // the date stays
        EXPECT_EQ(TextOf(picker), QString::fromUtf8(c.Typed)); // kept for correcting
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), QString::fromUtf8(c.Reason));
        EXPECT_EQ(note->accessibleName(), QString::fromUtf8(c.Reason));
        EXPECT_EQ(picker->accessibleDescription(), QString::fromUtf8(c.Reason));
        // Beside the picker, with nothing in its way, and no message box.
        EXPECT_GT(note->y(), picker->geometry().bottom());
        EXPECT_GT(Ui().ToGroup->y(), note->geometry().bottom());
        EXPECT_LE(note->geometry().right(), m_form->width());
        // The window makes room for the note: every button of the groups stays in view.
        for (TRadioGroup* group : {Ui().FromGroup, Ui().ToGroup}) {
            const auto* bar = group->findChild<QWidget*>(QStringLiteral("ButtonScrollBar"));
            EXPECT_TRUE(!bar || !bar->isVisible());
            for (QRadioButton* button : group->Buttons())
                EXPECT_TRUE(button->isVisible() && button->geometry().bottom() < group->height());
        }
        // Nothing changed: the named dates' phrases stay.
        EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral("今日から今日まで 0日"));
    }
    // Escape gives the date's text back, and the note goes.
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(TextOf(picker), QStringLiteral("2026年12月16日"));
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(picker->accessibleDescription().isEmpty());
    EXPECT_EQ(Ui().ToGroup->geometry(), groupBefore);

    // A refused text corrected into a date is taken.
    TypeIntoPicker(picker, QStringLiteral("R9/2/30"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_TRUE(note->isVisible());
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClick(picker, Qt::Key_Backspace);
    TypeText(picker, QStringLiteral("28"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(picker->date(), QDate(2027, 2, 28));
    EXPECT_FALSE(note->isVisible());

    // A date set from elsewhere (a named-date button) ends the refusal too.
    TypeIntoPicker(picker, QStringLiteral("abc"));
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_TRUE(note->isVisible());
    QRadioButton* today = Ui().ToGroup->Buttons()[0];
    QTest::mouseClick(today, Qt::LeftButton, {}, QPoint(8, today->height() / 2));
    EXPECT_EQ(Ui().ToGroup->ItemIndex(), 0);
    EXPECT_EQ(TextOf(picker), QStringLiteral("2026年12月16日"));
    QTRY_VERIFY(!note->isVisible());
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(EraDisplayTest, DigitsTypedIntoAFieldStillEditThatField)
{
    // The fields of the display format work as before: Up steps the field
    // under the cursor, a digit replaces a selected field.
    TDatePicker* picker = Ui().FromDatePicker;
    picker->setFocus(Qt::TabFocusReason);
    picker->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(picker, Qt::Key_3);
    EXPECT_EQ(picker->date(), QDate(2026, 3, 16));
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->date(), QDate(2026, 3, 17));
    EXPECT_EQ(TextOf(picker), QStringLiteral("2026年3月17日"));
}

TEST_F(EraDisplayTest, EraShownInThePickersAndThePeriodLine)
{
    EXPECT_FALSE(m_form->IsEraShown());
    m_form->SetEraShown(true);
    EXPECT_EQ(TextOf(Ui().FromDatePicker), QStringLiteral("令和8年12月16日"));
    EXPECT_EQ(TextOf(Ui().ToDatePicker), QStringLiteral("令和8年12月16日"));
    // Named ends keep their names.
    EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral("今日から今日まで 0日"));

    TypeIntoPicker(Ui().ToDatePicker, QStringLiteral("R9/3/31"));
    QTest::keyClick(Ui().ToDatePicker, Qt::Key_Return);
    EXPECT_EQ(Ui().ToDatePicker->date(), QDate(2027, 3, 31));
    EXPECT_EQ(TextOf(Ui().ToDatePicker), QStringLiteral("令和9年3月31日"));
    EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral("今日から令和9年3月31日まで 105日"));

    // Up steps the field under the cursor: the day at the end, the year at the start.
    QTest::keyClick(Ui().ToDatePicker, Qt::Key_End);
    QTest::keyClick(Ui().ToDatePicker, Qt::Key_Up);
    EXPECT_EQ(Ui().ToDatePicker->date(), QDate(2027, 4, 1));
    EXPECT_EQ(TextOf(Ui().ToDatePicker), QStringLiteral("令和9年4月1日"));
    QTest::keyClick(Ui().ToDatePicker, Qt::Key_Home);
    QTest::keyClick(Ui().ToDatePicker, Qt::Key_Down);
    EXPECT_EQ(Ui().ToDatePicker->date(), QDate(2026, 4, 1));
    EXPECT_EQ(TextOf(Ui().ToDatePicker), QStringLiteral("令和8年4月1日"));

    // Before 1873 the picker keeps the Western form, and so does the period line.
    TypeIntoPicker(Ui().FromDatePicker, QStringLiteral("1872/12/31"));
    QTest::keyClick(Ui().FromDatePicker, Qt::Key_Return);
    EXPECT_EQ(TextOf(Ui().FromDatePicker), QStringLiteral("1872年12月31日"));
    // The whole line (the label itself shortens the dates to keep the count in view).
    EXPECT_TRUE(Ui().LabelMessage->accessibleDescription().startsWith(QStringLiteral("1872年12月31日から令和8年4月1日まで ")))
        << Ui().LabelMessage->accessibleDescription().toStdString();
    // The first day of an era is 元年.
    TypeIntoPicker(Ui().FromDatePicker, QStringLiteral("2019/5/1"));
    QTest::keyClick(Ui().FromDatePicker, Qt::Key_Return);
    EXPECT_EQ(TextOf(Ui().FromDatePicker), QStringLiteral("令和元年5月1日"));

    // Off again: the display format, and the hand-picked ends unnamed as before.
    m_form->SetEraShown(false);
    EXPECT_EQ(TextOf(Ui().FromDatePicker), QStringLiteral("2019年5月1日"));
    EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral(" 2,527日"));
}

TEST_F(EraDisplayTest, DatesInThePeriodLineAreWrittenShorterNeverCut)
{
    // We used to get 「令和8年1…から令和9年3…まで 105日」 at the default width.
    m_form->SetEraShown(true);
    TypeIntoPicker(Ui().FromDatePicker, QStringLiteral("2026/12/16"));
    QTest::keyClick(Ui().FromDatePicker, Qt::Key_Return);
    TypeIntoPicker(Ui().ToDatePicker, QStringLiteral("2027/3/31"));
    QTest::keyClick(Ui().ToDatePicker, Qt::Key_Return);
    QLabel* line = Ui().LabelMessage;
    EXPECT_EQ(line->text(), QStringLiteral("R8/12/16からR9/3/31まで 105日"));
    EXPECT_TRUE(line->accessibleDescription().startsWith(QStringLiteral("令和8年12月16日から令和9年3月31日まで 105日\n")));
    EXPECT_EQ(line->font().pixelSize(), 16);

    // From the narrowest window up: the dates stay whole, in a smaller font
    // or on two lines where they must, inside the label and above the counts.
    TypeIntoPicker(Ui().FromDatePicker, QStringLiteral("1989/1/7"));
    QTest::keyClick(Ui().FromDatePicker, Qt::Key_Return);
    for (int width : {m_form->minimumWidth(), 360, 334 + 66, 600}) {
        SCOPED_TRACE(width);
        m_form->resize(width, m_form->height());
        const QString shown = line->text();
        EXPECT_FALSE(shown.contains(u'…')) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("S64/1/7から")) || shown.contains(QStringLiteral("昭和64年1月7日から")))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("まで 13,962日"))) << shown.toStdString();
        for (const QString& part : shown.split(u'\n'))
            EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(part), line->contentsRect().width()) << part.toStdString();
        EXPECT_LE(line->geometry().bottom(), Ui().LabelWorkday->y());
    }
}

TEST_F(EraDisplayTest, TheOptionIsKeptInTheSettingsFile)
{
    m_form->SetEraShown(true);
    ASSERT_TRUE(m_form->close());
    TIniFile ini;
    ini.Load(DataFolder() + QStringLiteral("Quorvane.INI"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("ShowEra"), QStringLiteral("missing")),
              QStringLiteral("1"));
    Start();
    EXPECT_TRUE(m_form->IsEraShown());
    EXPECT_EQ(TextOf(Ui().FromDatePicker), QStringLiteral("令和8年12月16日"));
}
