// The options dialog on the real main window, driven by real key and mouse
// events: opening, the file dialogs, Cancel and Esc and Enter before and after
// "標準設定", OK applying the paths, and the width kept across runs.

#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "StartedProgram.h"
#include "OptionsDialog.h"
#include "IniFile.h"
#include "NamedDates.h"
#include "OptionsStep.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "Session.h"
#include "ScriptedFileDialogs.h"
#include "TestMainWindowServices.h"
#include "MainWindowControls.h"
#include "ui_OptionsDialog.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Text of the last message box after a completed reset. The reset test compares whole message
// texts, so a change in the program's wording has to be repeated here.
const QString kDone = QStringLiteral("標準のファイルに戻しました。バックアップされたファイルを使いたいときは変更して下さい。");

// Fixture that runs one real main window and one options dialog against scripted message boxes,
// file dialogs and a fixed date. A test passes its user actions to RunStep, then checks the
// session, the window's controls and the recorded messages. Member order matters: C++ destroys
// members in reverse, so the dialog goes before the window it was built with, and both go before
// the model, the fakes and the folder.
class OptionsDialogTest : public testing::Test {
protected:
    // Holds both data/ and alt/, and is deleted with the fixture. It stays the same when a test
    // calls Start again, so the second run finds the files of the first.
    QTemporaryDir m_root;
    // A Wednesday. The expected day counts, the era year 令和8 and 来年の元旦 as 2027-01-01 follow from
    // this date, so another date means new expected values throughout.
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TFakeAssociations m_associations;
    TScriptedFileDialogs m_fileDialogs;
    // Created once per test and handed to every window that Start builds, so it outlives a
    // restart, unlike the window and the dialog.
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TStartedProgram m_form;
    std::unique_ptr<TOptionsDialog> m_dialog;

    // Ends with a slash, so tests append a bare file name, as in DataFolder() + "Day_1.TXT".
    QString DataFolder() const { return m_root.filePath(QStringLiteral("data/")); }
    // Builds a path and creates nothing. Tests use this for files that must not exist, such as
    // none.TXT; Write creates the others together with the folder.
    QString Alt(const QString& name) const { return m_root.filePath(QStringLiteral("alt/") + name); }

    void SetUp() override { Start(); }

    // Creates the windows as the program does: the main window, then the
    // options dialog, which is reused for every showing.
    void Start()
    {
        // The dialog goes first because it was built with the window's pointer. The window is then
        // released before the next line, since the assignment alone would build the new program
        // while the old one still existed.
        m_dialog.reset();
        m_form.reset();
        m_form = TStartedProgram(*m_model, TestMainWindowServices(m_messages, m_clock, m_associations, DataFolder()));
        m_dialog = std::make_unique<TOptionsDialog>(m_fileDialogs, m_messages, m_form.get());
        m_form->show();
        // A failed ASSERT returns from Start alone. GoogleTest skips the test body if this happens
        // during SetUp, but a test that calls Start itself carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        // QFile does not create missing folders, and alt/ does not exist until the first file is
        // written there.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // Opened without the Text flag, so the \r\n in the tests reaches the disk unchanged on
        // every platform. The file is closed, and so flushed, when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Returns a marker for a file that cannot be opened, so a missing file is not mistaken for an
    // empty one.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Runs the options step; during acts on the shown dialog and closes it.
    void RunStep(const std::function<void(TOptionsDialog&, Ui::TOptionsDialog&)>& during)
    {
        bool shown = false;
        // Queued before the step starts, because RunOptionsStep does not return until the dialog
        // has closed. The timer fires from the event loop inside that call, while the locals
        // captured by reference are still alive.
        QTimer::singleShot(0, m_form.get(), [&] {
            // Gives the dialog up to five seconds to appear. On a timeout shown stays false, and
            // the check after the step reports it.
            if (!QTest::qWaitFor([&] { return m_dialog->isVisible(); }, 5000))
                return;
            shown = true;
            during(*m_dialog, m_dialog->Controls());
            // A failed ASSERT inside during leaves only that lambda, with the dialog still open.
            // Closing it here records a failure and lets the step return instead of hanging the
            // test run.
            if (m_dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                m_dialog->done(QDialog::Rejected);
            }
        });
        RunOptionsStep(m_form.Program(), *m_dialog);
        EXPECT_TRUE(shown);
    }

    // Clicks into the edit, as a user does before typing, and replaces its text.
    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        // Ctrl+A selects the old text, so the first typed character replaces it. An empty text
        // would type nothing and leave the old one in place.
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void ClickGroupButton(TRadioGroup* group, int index)
    {
        // An index without a button fails here instead of dereferencing null. As a fatal check in
        // a helper, it ends the helper and not the calling test.
        QRadioButton* button = group->Button(index);
        ASSERT_NE(button, nullptr);
        // A radio button reacts on its indicator and label, not on its full width. The default
        // click point is the centre, which can miss a short label in a wide button, so the click
        // goes near the left edge.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // Looks the controls up afresh on each call. A result kept across Start would point into the
    // window that was destroyed.
    TMainWindowControls Main() const { return FindControls(*m_form); }

    // Sizes the dialog as a drag of its left or right edge does: to an outer
    // width, frame included. Geometry changes of a shown window arrive with the
    // event loop.
    static void DragToOuterWidth(TOptionsDialog& dialog, int outerWidth, int height = -1)
    {
        // resize() takes the size without the frame, while the tests and the stored width count
        // it. With a frame adding 4 pixels, an outer width of 700 needs resize(696). A negative
        // height keeps the current one.
        const int frame = dialog.frameGeometry().width() - dialog.width();
        dialog.resize(outerWidth - frame, height < 0 ? dialog.height() : height);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().width() == outerWidth; }))
            << dialog.frameGeometry().width();
    }
};

} // namespace

TEST_F(OptionsDialogTest, OpensOnTheWindowsPathsWithCancelAsTheDefault)
{
    const TDefinitionPaths standard = DefinitionPathsIn(DataFolder());
    RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorvane - オプション"));
        EXPECT_EQ(ui.GroupBox1->title(), QStringLiteral("ファイル"));
        // One row per definition file, checked in the same way. The buddy check ties each label to
        // its own edit, so a label wired to the neighbouring row fails.
        const struct {
            QLabel* Label;
            QLineEdit* Edit;
            const char16_t* Caption;
            QString Path;
        } kRows[] = {{ui.LabelDay, ui.EditDay, u"日付：", standard[DefinitionFile::Day]},
                     {ui.LabelSpecialday, ui.EditSpecialday, u"特別日：", standard[DefinitionFile::Specialday]},
                     {ui.LabelHoliday, ui.EditHoliday, u"祝日：", standard[DefinitionFile::Holiday]},
                     {ui.LabelSyunbun, ui.EditSyunbun, u"春分の日：", standard[DefinitionFile::Syunbun]},
                     {ui.LabelSyuubun, ui.EditSyuubun, u"秋分の日：", standard[DefinitionFile::Syuubun]}};
        for (const auto& row : kRows) {
            EXPECT_EQ(row.Label->text(), QString::fromUtf16(row.Caption));
            EXPECT_EQ(row.Label->buddy(), row.Edit);
            EXPECT_EQ(row.Edit->text(), row.Path);
        }
        EXPECT_EQ(ui.ButtonReset->text(), QStringLiteral("標準設定"));
        EXPECT_EQ(ui.ButtonOK->text(), QStringLiteral("OK"));
        EXPECT_EQ(ui.ButtonCancel->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(ui.ShowEraBox->text(), QStringLiteral("和暦で表示"));
        EXPECT_FALSE(ui.ShowEraBox->isChecked());
        EXPECT_TRUE(ui.ButtonCancel->isEnabled());
        EXPECT_TRUE(ui.ButtonCancel->isDefault());
        // The stored width's default, frame included.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().width() == 500; }))
            << dialog.frameGeometry().width();
        // Equal minimum and maximum mean the user cannot change the height.
        EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
        EXPECT_EQ(dialog.height(), 272);

        // Tab order: the edits, the "..." buttons, then the row below.
        ASSERT_EQ(dialog.focusWidget(), ui.EditDay);
        QStringList order;
        for (int i = 0; i < 14; ++i) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            order.append(dialog.focusWidget()->objectName());
        }
        EXPECT_EQ(order, (QStringList{"EditSpecialday", "EditHoliday", "EditSyunbun", "EditSyuubun",
                                      "ButtonSelectDay", "ButtonSelectSpecialday", "ButtonSelectHoliday",
                                      "ButtonSelectSyunbun", "ButtonSelectSyuubun", "ButtonReset", "ShowEraBox", "ButtonOK",
                                      "ButtonCancel", "EditDay"}));
        Click(ui.ButtonCancel);
    });
    // Opening and cancelling must not raise any message box; if one appears, its text is printed
    // with the failure.
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join('\n').toStdString();
}

TEST_F(OptionsDialogTest, OnlyTheWidthChangesAndTheEditsAndButtonsFollowIt)
{
    RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
        const QRect edit = ui.EditDay->geometry();
        const QRect select = ui.ButtonSelectSyuubun->geometry();
        const QRect ok = ui.ButtonOK->geometry();
        const QRect reset = ui.ButtonReset->geometry();
        const int group = ui.GroupBox1->width();
        // Asks for 120 more pixels in width and 80 in height at once. The width has to be taken
        // and the height refused.
        DragToOuterWidth(dialog, dialog.frameGeometry().width() + 120, dialog.height() + 80);
        EXPECT_EQ(dialog.height(), 272);
        // adjusted moves the right edge alone, so the edit grows by 120, while translated below
        // means a button keeps its size and moves along. ButtonReset stays where it was.
        EXPECT_EQ(ui.EditDay->geometry(), edit.adjusted(0, 0, 120, 0));
        EXPECT_EQ(ui.ButtonSelectSyuubun->geometry(), select.translated(120, 0));
        EXPECT_EQ(ui.ButtonOK->geometry(), ok.translated(120, 0));
        EXPECT_EQ(ui.ButtonReset->geometry(), reset);
        EXPECT_EQ(ui.GroupBox1->width(), group + 120);
        Click(ui.ButtonCancel);
    });
}

TEST_F(OptionsDialogTest, CancelEscEnterAndTheCloseButtonChangeNothingButTheWidth)
{
    // Each entry closes the dialog in its own way. Both Enter keys belong here because Cancel is
    // the default button, so Enter in an edit cancels instead of accepting.
    const struct {
        const char* Name;
        std::function<void(TOptionsDialog&, Ui::TOptionsDialog&)> Close;
    } kWays[] = {
        {"Cancel", [](TOptionsDialog&, Ui::TOptionsDialog& ui) { Click(ui.ButtonCancel); }},
        {"Esc", [](TOptionsDialog&, Ui::TOptionsDialog& ui) { QTest::keyClick(ui.EditHoliday, Qt::Key_Escape); }},
        {"Enter in an edit", [](TOptionsDialog&, Ui::TOptionsDialog& ui) { QTest::keyClick(ui.EditDay, Qt::Key_Return); }},
        {"keypad Enter", [](TOptionsDialog&, Ui::TOptionsDialog& ui) { QTest::keyClick(ui.EditSyunbun, Qt::Key_Enter); }},
        {"close button", [](TOptionsDialog& dialog, Ui::TOptionsDialog&) { dialog.close(); }},
    };
    // Taken as copies, so a later change in the session shows up as a difference instead of
    // changing the expected value too.
    const TDefinitionPaths before = m_form.Session().Paths();
    const QStringList list = m_form.Session().NamedDates().NamedDateList;
    const QStringList fromItems = Main().FromGroup->Items();
    int width = 520;
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.Name);
        // Gives every way its own width, 530 for the first and 570 for the fifth, so a width left
        // over from the previous round cannot pass as the one just stored.
        width += 10;
        RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
            // Fills the edits with a path that does not exist. Were it applied by mistake, the
            // paths would differ and reading the day file would raise a message box, which the
            // check after the loop rules out.
            for (QLineEdit* edit : {ui.EditDay, ui.EditSpecialday, ui.EditHoliday, ui.EditSyunbun, ui.EditSyuubun})
                TypeInto(edit, Alt("none.TXT"));
            DragToOuterWidth(dialog, width);
            way.Close(dialog, ui);
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_EQ(m_form.Session().Paths()[DefinitionFile::Day], before[DefinitionFile::Day]);
        EXPECT_EQ(m_form.Session().Paths()[DefinitionFile::Specialday], before[DefinitionFile::Specialday]);
        EXPECT_EQ(m_form.Session().Paths()[DefinitionFile::Syuubun], before[DefinitionFile::Syuubun]);
        EXPECT_EQ(m_form.Session().NamedDates().NamedDateList, list);
        EXPECT_EQ(Main().FromGroup->Items(), fromItems);
        // The width is the one thing a cancelled dialog still hands back.
        EXPECT_EQ(m_form.Program().OptionsWidth(), width);
    }
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join('\n').toStdString();
}

TEST_F(OptionsDialogTest, EachFileButtonStartsAtTheFileTheWindowUses)
{
    const TDefinitionPaths standard = DefinitionPathsIn(DataFolder());
    RunStep([&](TOptionsDialog&, Ui::TOptionsDialog& ui) {
        const struct {
            QPushButton* Button;
            QLineEdit* Edit;
            const char16_t* Title;
            const char* Name;
        } kRows[] = {
            {ui.ButtonSelectDay, ui.EditDay, u"Quorvane - 日付ファイルの選択", "Day.TXT"},
            {ui.ButtonSelectSpecialday, ui.EditSpecialday, u"Quorvane - 特別日ファイルの選択", "Specialday.TXT"},
            {ui.ButtonSelectHoliday, ui.EditHoliday, u"Quorvane - 祝日ファイルの選択", "Holiday.TXT"},
            {ui.ButtonSelectSyunbun, ui.EditSyunbun, u"Quorvane - 春分の日ファイルの選択", "Syunbun.TXT"},
            {ui.ButtonSelectSyuubun, ui.EditSyuubun, u"Quorvane - 秋分の日ファイルの選択", "Syuubun.TXT"},
        };
        for (const auto& row : kRows) {
            SCOPED_TRACE(row.Name);
            // A path typed first does not move where the file dialog starts.
            TypeInto(row.Edit, Alt("typed.TXT"));
            // Cleared for each row, so the size check below counts the request of this one click.
            m_fileDialogs.Asked.clear();
            // One answer for two clicks: the first click uses it up, and the second finds none,
            // which plays the part of a cancelled file dialog.
            m_fileDialogs.Answers = {Alt(QStringLiteral("new-") + row.Name)};
            Click(row.Button);
            ASSERT_EQ(m_fileDialogs.Asked.size(), 1);
            const TOpenFileRequest& asked = m_fileDialogs.Asked[0];
            EXPECT_EQ(asked.Title, QString::fromUtf16(row.Title));
            // Compared as folders and not as strings, so a trailing slash makes no difference.
            EXPECT_EQ(QDir(asked.Folder), QDir(DataFolder()));
            EXPECT_EQ(asked.FileName, row.Name);
            ASSERT_EQ(asked.Filters.size(), 2);
            EXPECT_EQ(asked.Filters[0].Caption, QStringLiteral("txtファイル"));
            EXPECT_EQ(asked.Filters[0].Patterns, QStringLiteral("*.txt *.TXT"));
            EXPECT_EQ(asked.Filters[1].Caption, QStringLiteral("全てのファイル"));
            EXPECT_EQ(asked.Filters[1].Patterns, QStringLiteral("*"));
            EXPECT_EQ(row.Edit->text(), Alt(QStringLiteral("new-") + row.Name)); // need not exist
            // A cancelled file dialog leaves the edit alone.
            Click(row.Button);
            EXPECT_EQ(row.Edit->text(), Alt(QStringLiteral("new-") + row.Name));
        }
        Click(ui.ButtonCancel);
    });
    // The files picked above went into the edits alone; cancelling the dialog leaves the session
    // on the standard path.
    EXPECT_EQ(m_form.Session().Paths()[DefinitionFile::Day], standard[DefinitionFile::Day]);
}

TEST_F(OptionsDialogTest, OkTakesThePathsAndTheCountsFollowTheNewFiles)
{
    // 来年の元旦 survives under a new name; 次の誕生日 and 今年の元旦 are gone.
    Write(Alt("Day.TXT"), "今日,Today\r\n誕生日,2000/1/1\r\n正月,*+1/1/1\r\n");
    Write(Alt("Specialday.TXT"), "[Holiday of Week]\r\nSun\r\n");
    Write(Alt("Holiday.TXT"), "# no national holidays\r\n");
    ClickGroupButton(Main().ToGroup, 2); // 来年の元旦: 2027-01-01
    // Standard files: Saturdays, Sundays and 12/29-1/3 rest.
    EXPECT_EQ(Main().LabelMessage->text(), QStringLiteral("今日から来年の元旦まで 16日"));
    // The start day is not counted and the end day is: 12/17 to 1/1 makes 16 days. Of these 12/19,
    // 12/20, 12/26 and 12/27 are weekend days, and 12/29, 12/30, 12/31 and 1/1 fall in the
    // year-end rest, 8 in all.
    EXPECT_EQ(Main().LabelHoliday->text(), QStringLiteral("休日： 8日"));
    const TDefinitionPaths before = m_form.Session().Paths();

    RunStep([&](TOptionsDialog&, Ui::TOptionsDialog& ui) {
        TypeInto(ui.EditDay, Alt("Day.TXT"));
        TypeInto(ui.EditSpecialday, Alt("Specialday.TXT"));
        TypeInto(ui.EditHoliday, Alt("Holiday.TXT"));
        Click(ui.ButtonOK);
    });

    const TDefinitionPaths& now = m_form.Session().Paths();
    EXPECT_EQ(now[DefinitionFile::Day], Alt("Day.TXT"));
    EXPECT_EQ(now[DefinitionFile::Specialday], Alt("Specialday.TXT"));
    EXPECT_EQ(now[DefinitionFile::Holiday], Alt("Holiday.TXT"));
    // The two edits that were not touched hand back the paths they were opened with.
    EXPECT_EQ(now[DefinitionFile::Syunbun], before[DefinitionFile::Syunbun]);
    EXPECT_EQ(now[DefinitionFile::Syuubun], before[DefinitionFile::Syuubun]);
    // The groups differ although one file feeds both: 誕生日 shows up on the from side and 正月 on the
    // to side.
    EXPECT_EQ(Main().FromGroup->Items(), (QStringList{"今日", "誕生日"}));
    EXPECT_EQ(Main().ToGroup->Items(), (QStringList{"今日", "正月"}));
    EXPECT_EQ(Main().FromGroup->ItemIndex(), 0);
    // Index 2 was selected before, but the new list has two items, so the selection falls back to
    // the first. From and to are then both today, hence 0 days.
    EXPECT_EQ(Main().ToGroup->ItemIndex(), 0);
    EXPECT_EQ(Main().LabelMessage->text(), QStringLiteral("今日から今日まで 0日"));

    // Only Sundays rest now: 12/20 and 12/27.
    ClickGroupButton(Main().ToGroup, 1);
    EXPECT_EQ(Main().LabelMessage->text(), QStringLiteral("今日から正月まで 16日"));
    // The same 16 days less the two Sundays leave 14 workdays. Saturdays and the year-end days
    // count as work because the new files do not list them.
    EXPECT_EQ(Main().LabelWorkday->text(), QStringLiteral("平日： 14日"));
    EXPECT_EQ(Main().LabelHoliday->text(), QStringLiteral("休日： 2日"));
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join('\n').toStdString();
}

TEST_F(OptionsDialogTest, ANamedDateFileThatCannotBeReadStopsAfterTakingItsPath)
{
    // This file is valid on purpose. That its path is not taken below shows that the step stopped
    // at the day file, and not that this file failed as well.
    Write(Alt("Specialday.TXT"), "[Holiday of Week]\r\nSun\r\n");
    const TDefinitionPaths before = m_form.Session().Paths();
    const QStringList list = m_form.Session().NamedDates().NamedDateList;
    ClickGroupButton(Main().ToGroup, 2);
    RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
        TypeInto(ui.EditDay, Alt("none.TXT"));
        TypeInto(ui.EditSpecialday, Alt("Specialday.TXT"));
        DragToOuterWidth(dialog, 640);
        Click(ui.ButtonOK);
    });
    EXPECT_EQ(m_messages.Texts(),
              QStringList{"ファイル \"" + Alt("none.TXT") + "\" を開けません。ファイルまたはフォルダーがありません"});
    // The path is taken before the file is read, so it stays in the session even though the read
    // fails. The names, the selection and the counting rules remain those of the last good load.
    EXPECT_EQ(m_form.Session().Paths()[DefinitionFile::Day], Alt("none.TXT"));
    EXPECT_EQ(m_form.Session().Paths()[DefinitionFile::Specialday], before[DefinitionFile::Specialday]);
    EXPECT_EQ(m_form.Session().NamedDates().NamedDateList, list);
    EXPECT_EQ(Main().ToGroup->Items(), (QStringList{"今日", "次の誕生日", "来年の元旦"}));
    EXPECT_EQ(Main().ToGroup->ItemIndex(), 2);
    EXPECT_EQ(Main().LabelHoliday->text(), QStringLiteral("休日： 8日")); // the old rules still count
    // The width is stored even when applying the paths breaks off.
    EXPECT_EQ(m_form.Program().OptionsWidth(), 640);
}

TEST_F(OptionsDialogTest, AfterAResetOnlyOkOrTheCloseButtonCloseTheDialog)
{
    // The window reads changed files at paths of the user's choice.
    const TDefinitionPaths standard = DefinitionPathsIn(DataFolder());
    Write(Alt("Day.TXT"), "今日,Today\r\n正月,*+1/1/1\r\n");
    // Differs from the standard file, so that the reset has something to back up.
    Write(standard[DefinitionFile::Specialday], "[Holiday of Week]\r\nSun\r\n");
    RunStep([&](TOptionsDialog&, Ui::TOptionsDialog& ui) {
        TypeInto(ui.EditDay, Alt("Day.TXT"));
        Click(ui.ButtonOK);
    });
    ASSERT_EQ(m_form.Session().Paths()[DefinitionFile::Day], Alt("Day.TXT"));

    const struct {
        const char* Name;
        // The order of the rounds matters. OK moves the day path to the standard one, so the close
        // button has to be tried first, while the session still uses Alt("Day.TXT").
        bool Ok; // closed with OK, else with the close button
    } kCloses[] = {{"close button", false}, {"OK", true}};
    for (const auto& close : kCloses) {
        SCOPED_TRACE(close.Name);
        // The previous round's reset put the standard file back, so it is changed again here. The
        // old backup is removed next, so that the new one gets the number 1 again.
        Write(standard[DefinitionFile::Specialday], "[Holiday of Week]\r\nSun\r\n");
        QFile::remove(DataFolder() + "Specialday_1.TXT");
        m_messages.Shown.clear();
        // Answers the question that comes before the reset.
        m_messages.Answers = {TMessageAnswer::Ok};
        RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
            TypeInto(ui.EditHoliday, Alt("typed.TXT"));
            Click(ui.ButtonReset);
            EXPECT_FALSE(ui.ButtonCancel->isEnabled());
            EXPECT_FALSE(dialog.IsCancelOnEscape());
            EXPECT_EQ(ui.EditDay->text(), standard[DefinitionFile::Day]);
            EXPECT_EQ(ui.EditHoliday->text(), standard[DefinitionFile::Holiday]);
            // The files are back at once.
            EXPECT_EQ(Read(standard[DefinitionFile::Specialday]), Read(QStringLiteral(RESOURCES_DIR "/Specialday.TXT")));
            // With Cancel disabled, Esc and both Enter keys must leave the dialog open. The click
            // first puts the focus into the edit, where a user would press them.
            QTest::mouseClick(ui.EditDay, Qt::LeftButton);
            QTest::keyClick(ui.EditDay, Qt::Key_Escape);
            QTest::keyClick(ui.EditDay, Qt::Key_Return);
            QTest::keyClick(ui.EditDay, Qt::Key_Enter);
            EXPECT_TRUE(dialog.isVisible());
            if (close.Ok)
                Click(ui.ButtonOK);
            else
                dialog.close();
        });
        // A confirmed reset shows three boxes in this order: the question, one notice for the one
        // changed file, and the closing text.
        EXPECT_EQ(m_messages.Texts(),
                  (QStringList{"ファイル名を標準に戻し、標準のファイルをコピーします。"
                               "ファイルが更新されている場合は自動的に連番を付けてバックアップします。\r\n"
                               "実行しますか？",
                               "\"" + standard[DefinitionFile::Specialday] + "\" をファイル名 \"Specialday_1.TXT\" にバックアップしました。",
                               kDone}));
        EXPECT_EQ(Read(DataFolder() + "Specialday_1.TXT"), "[Holiday of Week]\r\nSun\r\n");
        // The reset replaces files at once but only fills in the edits. The session takes the
        // standard paths on OK, while the close button leaves it on Alt("Day.TXT").
        EXPECT_EQ(m_form.Session().Paths()[DefinitionFile::Day], close.Ok ? standard[DefinitionFile::Day] : Alt("Day.TXT"));
        EXPECT_EQ(m_form.Session().Paths()[DefinitionFile::Holiday], standard[DefinitionFile::Holiday]);
    }
    // Two items and not the three the window starts with: 次の誕生日 was lost on the switch to
    // Alt("Day.TXT") and does not return with the standard file.
    EXPECT_EQ(Main().ToGroup->Items(), (QStringList{"今日", "来年の元旦"})); // 正月's expression under its old name
}

TEST_F(OptionsDialogTest, AResetAnsweredWithCancelChangesNothing)
{
    // A changed day file would be backed up and replaced by a confirmed reset, so its unchanged
    // bytes and the absence of Day_1.TXT show that nothing ran.
    Write(DefinitionPathsIn(DataFolder())[DefinitionFile::Day], "今日,Today\r\n");
    m_messages.Answers = {TMessageAnswer::Cancel};
    RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
        TypeInto(ui.EditDay, Alt("typed.TXT"));
        Click(ui.ButtonReset);
        // Cancel stays enabled, and so Esc still closes the dialog, unlike after a confirmed
        // reset.
        EXPECT_TRUE(ui.ButtonCancel->isEnabled());
        EXPECT_EQ(ui.EditDay->text(), Alt("typed.TXT"));
        QTest::keyClick(ui.EditDay, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(Read(DefinitionPathsIn(DataFolder())[DefinitionFile::Day]), "今日,Today\r\n");
    EXPECT_FALSE(QFile::exists(DataFolder() + "Day_1.TXT"));
}

TEST_F(OptionsDialogTest, TheWidthIsKeptAcrossRuns)
{
    RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
        DragToOuterWidth(dialog, 700);
        Click(ui.ButtonCancel);
    });
    EXPECT_EQ(m_form.Program().OptionsWidth(), 700);
    // Written explicitly, because Start is about to replace the program that holds the width. The
    // new program then has to report 700 before its dialog has been shown.
    ASSERT_TRUE(m_form.Program().WriteSettings());

    Start();
    EXPECT_EQ(m_form.Program().OptionsWidth(), 700);
    RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().width() == 700; }))
            << dialog.frameGeometry().width();
        Click(ui.ButtonOK);
    });
}

TEST_F(OptionsDialogTest, TheEraCheckBoxTakesEffectOnOkOnlyAndIsKeptAcrossRuns)
{
    // A lambda and not a stored pointer, because the picker belongs to a window that Start
    // replaces. It reads the text of the line edit inside the picker, which is what the user sees.
    auto pickerText = [this] { return Main().FromDatePicker->findChild<QLineEdit*>()->text(); };
    // Ticked, then cancelled: nothing changes.
    RunStep([&](TOptionsDialog&, Ui::TOptionsDialog& ui) {
        EXPECT_FALSE(ui.ShowEraBox->isChecked());
        Click(ui.ShowEraBox);
        EXPECT_TRUE(ui.ShowEraBox->isChecked());
        Click(ui.ButtonCancel);
    });
    EXPECT_FALSE(m_form->IsEraShown());
    EXPECT_EQ(pickerText(), QStringLiteral("2026年12月16日"));
    // The next opening shows the window's state again; ticked with OK, it applies.
    RunStep([&](TOptionsDialog&, Ui::TOptionsDialog& ui) {
        EXPECT_FALSE(ui.ShowEraBox->isChecked());
        // Ticks the box from the keyboard, where the first step used the mouse.
        QTest::keyClick(ui.ShowEraBox, Qt::Key_Space);
        Click(ui.ButtonOK);
    });
    EXPECT_TRUE(m_form->IsEraShown());
    // Reiwa 1 is 2019, so 2026 is 2026 - 2018 = 8.
    EXPECT_EQ(pickerText(), QStringLiteral("令和8年12月16日"));
    ASSERT_TRUE(m_form.Program().WriteSettings());

    Start();
    // Checked before the dialog opens, so the main window itself has to come up with the stored
    // setting.
    EXPECT_TRUE(m_form->IsEraShown());
    EXPECT_EQ(pickerText(), QStringLiteral("令和8年12月16日"));
    RunStep([&](TOptionsDialog&, Ui::TOptionsDialog& ui) {
        EXPECT_TRUE(ui.ShowEraBox->isChecked());
        Click(ui.ShowEraBox);
        Click(ui.ButtonOK);
    });
    EXPECT_FALSE(m_form->IsEraShown());
    EXPECT_EQ(pickerText(), QStringLiteral("2026年12月16日"));
}

TEST_F(OptionsDialogTest, EveryOpeningIsCentredAtTheStoredWidthWithTheTitleBarOnTheScreen)
{
    // The part of the screen free of panels and taskbars. It need not begin at 0,0, so the
    // expected positions add its corner.
    const QRect area = m_form->screen()->availableGeometry();
    const struct {
        const char* Name;
        int StoredWidth;
    } kCases[] = {
        {"an ordinary width", 560},
        // We used to place a dialog wider than the screen with its left edge,
        // title bar and system menu off the screen.
        {"wider than the screen", area.width() + 300},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        // Sets the stored width directly, since this test is about how a given width is shown.
        m_form.Program().SetOptionsWidth(c.StoredWidth);
        // Open, Tab to OK, Enter, open again: the width and the place stay.
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            RunStep([&](TOptionsDialog& dialog, Ui::TOptionsDialog& ui) {
                const QRect outer = dialog.frameGeometry();
                EXPECT_EQ(outer.width(), c.StoredWidth);
                // Centred, but never above or left of the free area. On an area 800 wide starting
                // at 0, a width of 560 gives x = 120, while 1100 would give -150 and is held at 0.
                EXPECT_EQ(outer.y(), std::max(area.y(), area.y() + (area.height() - outer.height()) / 2));
                EXPECT_EQ(outer.x(), std::max(area.x(), area.x() + (area.width() - outer.width()) / 2));
                QApplication::setActiveWindow(&dialog);
                // A full circle takes 14 Tabs, so 20 are enough to reach OK from anywhere. The
                // limit turns an unreachable button into a failed check instead of an endless
                // loop.
                for (int tabs = 0; tabs < 20 && dialog.focusWidget() != ui.ButtonOK; ++tabs)
                    QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
                ASSERT_EQ(dialog.focusWidget(), ui.ButtonOK);
                QTest::keyClick(ui.ButtonOK, Qt::Key_Return);
            });
            // The width comes back exactly as stored, even when it exceeds the screen. Repeating
            // the round shows up a drift, such as the frame being added on each showing.
            EXPECT_EQ(m_form.Program().OptionsWidth(), c.StoredWidth);
        }
    }
}
