// The named-date editor run from the real main window: the sequence from
// 日付の編集 to the fitted buttons, driven through the dialog's widgets.

#include "MainWindowTest.h"
#include "FakeAssociations.h"
#include "FileSizeLimit.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "StartedProgram.h"
#include "NamedDateEditor.h"
#include "NamedDateEditing.h"
#include "NamedDates.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "TestMainWindowServices.h"
#include "TypeText.h"
#include "MainWindowControls.h"
#include "ui_NamedDateEditor.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TShown = TRecordedMessageBoxes::TShown;
constexpr int Name = TNamedDateGrid::NameColumn;
constexpr int Expr = TNamedDateGrid::ExpressionColumn;

// Runs one step each time the modal dialog is shown; a showing with no step
// left, or a step that leaves the dialog open, ends it as a failure instead
// of waiting for ever.
class TDialogScript : public QObject {
public:
    TDialogScript(QDialog& dialog, QList<std::function<void()>> steps)
        : m_dialog(dialog)
        , m_steps(std::move(steps))
    {
        // Qt drops the filter when the script is destroyed, so a later script can take over the
        // same dialog.
        dialog.installEventFilter(this);
    }
    // The number of steps started; tests compare it with the showings they expect, since a step
    // that never ran would otherwise pass unnoticed.
    int Ran() const { return m_next; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The step is put off to the event loop because the Show event arrives while the dialog is
        // still being shown; by the time the timer fires the step can click and type in it. With
        // this as context, a destroyed script runs nothing.
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { RunNext(); });
        // The script only watches: the dialog still handles the event itself.
        return false;
    }

private:
    void RunNext()
    {
        if (m_next >= m_steps.size()) {
            ADD_FAILURE() << "the dialog was shown once more than planned";
            // The qualified call goes straight to QDialog, past any override of done, so the
            // dialog closes without further questions.
            m_dialog.QDialog::done(QDialog::Rejected);
            return;
        }
        // Counted before the step runs, so that a showing during the step takes the next one. The
        // check below uses this too: m_next still at step + 1 means that no other step has begun
        // meanwhile.
        const int step = m_next++;
        m_steps[step]();
        if (m_dialog.isVisible() && m_next == step + 1 && m_next == m_steps.size()) {
            ADD_FAILURE() << "the last step left the dialog open";
            m_dialog.QDialog::done(QDialog::Rejected);
        }
    }

    QDialog& m_dialog;
    QList<std::function<void()>> m_steps;
    int m_next = 0;
};

// Starts the program on a data/Day.TXT under m_root and edits that file through the dialog. A test
// plans its steps in a TDialogScript, then calls EditNamedDates, which comes back when the editing
// is over; message boxes are answered from m_messages.Answers and recorded in m_messages.Shown.
class NamedDateEditingTest : public TMainWindowTest {
protected:
    // Members are destroyed in reverse order and before those of the base fixture: first the
    // editing, then the editor it was given, and only then the window and session both were built
    // on.
    std::unique_ptr<TNamedDateEditor> m_editor;
    std::unique_ptr<TNamedDateEditing> m_editing;

    QString DayPath() const { return m_root.filePath(QStringLiteral("data/Day.TXT")); }

    void SetUp() override
    {
        QDir().mkpath(m_root.filePath(QStringLiteral("data")));
        if (!QFile::exists(DayPath())) { // a derived fixture may have written its own
            ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/dialogs/Day-edit.TXT"), DayPath()));
        }
        const QString data = m_root.filePath(QStringLiteral("data/"));
        // Day.TXT must be in place by now: the tests expect its entries in the session and on the
        // buttons without any further loading.
        m_form = TStartedProgram(*m_model, TestMainWindowServices(m_messages, m_clock, m_associations, data));
        m_editor = std::make_unique<TNamedDateEditor>(m_form.Session().NamedDates(), m_messages, m_form.get());
        m_editing = std::make_unique<TNamedDateEditing>(m_form.Session(), *m_form, *m_editor, m_messages);
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        // The second button of each group is selected before the editing.
        FindControls(*m_form).FromGroup->SetItemIndex(1);
        // Index 1 differs from the 0 that a saved editing leaves, so the tests can tell a reset
        // selection from an untouched one.
        FindControls(*m_form).ToGroup->SetItemIndex(1);
        // Drops whatever the start recorded, so that Shown holds only the messages of the test
        // itself.
        m_messages.Shown.clear();
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at the failed copy, before there was a window.
        if (m_form)
            m_form->hide();
    }

    Ui::TNamedDateEditor& Ui2() { return m_editor->Controls(); }

    // Gives the 1-based row of the first entry with this name. An unknown name is a test failure
    // and gives 0, which is no entry's row.
    int RowOf(const QString& name) const
    {
        for (int row = 1; row <= m_editor->Grid().RowCount(); ++row) {
            if (m_editor->Grid().Name(row) == name)
                return row;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return 0;
    }

    void Click(int column, int row)
    {
        TValueListEditor* vle = Ui2().Grid;
        // The model counts rows from 0, the editor's own calls from 1. Scrolling comes first
        // because the click needs the cell's rectangle inside the viewport.
        vle->scrollTo(vle->model()->index(row - 1, column));
        QTest::mouseClick(vle->viewport(), Qt::LeftButton, {}, vle->CellRect(column, row).center());
    }

    // Replaces a cell's text by key presses, as a user would. The text stays in the open cell
    // editor until another cell is clicked, which is why the tests click elsewhere before pressing
    // a button. A failed ASSERT leaves only this helper, not the step that called it.
    void Type(int column, int row, const QString& text)
    {
        TValueListEditor* vle = Ui2().Grid;
        Click(column, row);
        ASSERT_EQ(vle->Row(), row);
        QTest::keyClick(vle, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(vle->indexWidget(vle->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // With everything selected, one Backspace empties the cell.
        QTest::keyClick(editor, Qt::Key_Backspace);
        TypeText(editor, text);
    }

    // Raw bytes, so that comparisons also cover the encoding, the byte-order mark and the line
    // breaks. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QByteArray DayBytes() const
    {
        QFile f(DayPath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QStringList FromItems() { return FindControls(*m_form).FromGroup->Items(); }
    QStringList ToItems() { return FindControls(*m_form).ToGroup->Items(); }
};

} // namespace

TEST_F(NamedDateEditingTest, SaveRewritesTheEntriesAndTheButtonsFollow)
{
    const QStringList listBefore = m_form.Session().NamedDates().NamedDateList;
    ASSERT_EQ(FromItems(), (QStringList{"今日", "誕生日", "今年の元旦"}));
    ASSERT_EQ(ToItems(), (QStringList{"今日", "次の誕生日", "来年の元旦"}));
    TDialogScript script(*m_editor, {[&] {
        EXPECT_EQ(m_editor->Grid().Name(1), QStringLiteral("今日"));
        // The grid offers 100 empty rows after the entries.
        EXPECT_EQ(m_editor->Grid().RowCount(), listBefore.size() + 100);
        // A date given a new name keeps its buttons; a deleted one loses them.
        Type(Name, RowOf(QStringLiteral("誕生日")), QStringLiteral("生まれた日"));
        Click(Name, RowOf(QStringLiteral("来年の元旦")));
        // The answer has to be waiting before the click, because the question comes up while the
        // click is being handled.
        m_messages.Answers = {TMessageAnswer::Ok};
        QTest::mouseClick(Ui2().ButtonDelete, Qt::LeftButton);
        // The first empty row takes a name with "#", saved as typed.
        const int fresh = m_editor->Grid().RowCount() - 100 + 1;
        Type(Name, fresh, QStringLiteral("A#b"));
        Type(Expr, fresh, QStringLiteral("*/7/7"));
        // Commits the expression just typed; the name was committed by the click into its
        // expression cell.
        Click(Name, fresh + 1);
        // While the editor is open the groups' click reaction is silent.
        EXPECT_TRUE(m_form->IsNamedDatesEditing());
        QTest::mouseClick(Ui2().ButtonSave, Qt::LeftButton);
    }});
    m_editing->EditNamedDates();
    EXPECT_EQ(script.Ran(), 1);

    EXPECT_EQ(m_messages.Shown, (QList<TShown>{{TMessageKind::Confirmation,
                                                QStringLiteral("\"来年の元旦, *+1/1/1\" を削除しますか？")}}));
    // The header stays, the anchor's comment goes, the entries follow in the
    // grid's order (the list's sorted order, with the edits), each line CR LF.
    EXPECT_EQ(DayBytes(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("# 見出しの注釈\r\n# 二行目\r\n\r\n今日,Today\r\n"
                                                                       "今年の元旦,*/1/1\r\n次の誕生日,@/4/1\r\n"
                                                                       "生まれた日,1990/4/1\r\nA#b,*/7/7\r\n")
                                                            .toUtf8());
    // The list is read again: the "#" begins a comment there.
    EXPECT_EQ(m_form.Session().NamedDates().NamedDateList,
              (QStringList{"今日,Today", "A", "今年の元旦,*/1/1", "次の誕生日,@/4/1", "生まれた日,1990/4/1"}));
    // 生まれた日 takes the place 誕生日 had among the buttons, and the To group is one button shorter
    // because 来年の元旦 was deleted.
    EXPECT_EQ(FromItems(), (QStringList{"今日", "生まれた日", "今年の元旦"}));
    EXPECT_EQ(ToItems(), (QStringList{"今日", "次の誕生日"}));
    // Saving selects the first button, 今日, in both groups in place of the second one from SetUp,
    // and the pickers and the phrase follow it.
    EXPECT_EQ(FindControls(*m_form).FromGroup->ItemIndex(), 0);
    EXPECT_EQ(FindControls(*m_form).ToGroup->ItemIndex(), 0);
    EXPECT_EQ(FindControls(*m_form).FromDatePicker->date(), QDate(2026, 12, 16));
    EXPECT_EQ(FindControls(*m_form).ToDatePicker->date(), QDate(2026, 12, 16));
    EXPECT_EQ(m_form->FromPhrase(), QStringLiteral("今日から"));
    EXPECT_FALSE(m_form->IsNamedDatesEditing());
}

TEST_F(NamedDateEditingTest, AFailedWriteLosesNothingAndTheEditsCanBeSavedAgain)
{
    const QByteArray fileBefore = DayBytes();
    const QStringList listBefore = m_form.Session().NamedDates().NamedDateList;
    // Lives outside the steps because the first one sets the limit and the second one lifts it.
    std::unique_ptr<TFileSizeLimit> diskFull;
    TDialogScript script(*m_editor, {[&] {
                                          Type(Expr, RowOf(QStringLiteral("誕生日")), QStringLiteral("1991/5/6"));
                                          Click(Name, RowOf(QStringLiteral("今年の元旦")));
                                          // Set only after the edits, so that it is the save that
                                          // runs into it.
                                          diskFull = std::make_unique<TFileSizeLimit>(16);
                                          QTest::mouseClick(Ui2().ButtonSave, Qt::LeftButton);
                                      },
                                      [&] {
                                          // Must be lifted before the second save below, which has
                                          // to succeed.
                                          diskFull.reset();
                                          // Opened again with the edit as it was; nothing else changed.
                                          EXPECT_EQ(m_editor->Grid().Expression(RowOf(QStringLiteral("誕生日"))),
                                                    QStringLiteral("1991/5/6"));
                                          EXPECT_EQ(DayBytes(), fileBefore);
                                          EXPECT_EQ(m_form.Session().NamedDates().NamedDateList, listBefore);
                                          EXPECT_EQ(FromItems(), (QStringList{"今日", "誕生日", "今年の元旦"}));
                                          // Still the second button: only a save that succeeds
                                          // moves the selection to the first.
                                          EXPECT_EQ(FindControls(*m_form).FromGroup->ItemIndex(), 1);
                                          // Nothing was typed since the failure, so the button
                                          // shows that the edit still counts as unsaved.
                                          EXPECT_TRUE(Ui2().ButtonSave->isEnabled());
                                          QTest::mouseClick(Ui2().ButtonSave, Qt::LeftButton);
                                      }});
    m_editing->EditNamedDates();
    // The failed save closed the dialog and the editing showed it again, hence two showings.
    EXPECT_EQ(script.Ran(), 2);
    // One message for two saves: the second went through silently. ASSERT, because the next lines
    // index Shown[0].
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(m_messages.Shown[0].Text.contains(DayPath())) << m_messages.Shown[0].Text.toStdString();
    // The line breaks on both sides pin the whole line, so the end of a longer name such as 次の誕生日
    // cannot match.
    EXPECT_TRUE(QString::fromUtf8(DayBytes()).contains(QStringLiteral("\r\n誕生日,1991/5/6\r\n")));
    // The new expression must also have been resolved again, not just stored: the date is looked
    // up at the index of its name.
    EXPECT_EQ(m_form.Session().NamedDates().ResolvedDates[static_cast<std::size_t>(
                  m_form.Session().NamedDates().IndexOfName(QStringLiteral("誕生日")))],
              SerialFromYmd(1991, 5, 6));
}

TEST_F(NamedDateEditingTest, CancelWritesNothingAndTheButtonsWorkAgain)
{
    const QByteArray fileBefore = DayBytes();
    TDialogScript script(*m_editor, {[&] {
        Type(Expr, RowOf(QStringLiteral("誕生日")), QStringLiteral("1991/5/6"));
        Click(Name, RowOf(QStringLiteral("今年の元旦")));
        // No to the question about saving the changes, so the typed expression is thrown away.
        m_messages.Answers = {TMessageAnswer::No};
        QTest::mouseClick(Ui2().ButtonCancel, Qt::LeftButton);
    }});
    m_editing->EditNamedDates();
    EXPECT_EQ(script.Ran(), 1);
    EXPECT_EQ(DayBytes(), fileBefore);
    EXPECT_FALSE(m_form->IsNamedDatesEditing());
    EXPECT_EQ(FindControls(*m_form).FromGroup->ItemIndex(), 1); // the selection stays as it was
    // The phrase changes with the third button, which shows that the groups' click reaction,
    // silent during the editing, is back.
    FindControls(*m_form).FromGroup->SetItemIndex(2);
    EXPECT_EQ(m_form->FromPhrase(), QStringLiteral("今年の元旦から"));
}

namespace {

// A Day.TXT from Japanese Windows: Shift_JIS (CP932), 今日 and 誕生日 in its
// double-byte codes.
const QByteArray kCp932Day = "\x8D\xA1\x93\xFA,Today\r\n\x92\x61\x90\xB6\x93\xFA,1990/4/1\r\n";

// Runs the same program on a Shift_JIS file. Its Day.TXT is written before the base SetUp, which
// then finds the file and leaves out its own copy.
class Cp932NamedDateEditingTest : public NamedDateEditingTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(m_root.filePath(QStringLiteral("data")));
        QFile file(DayPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCp932Day);
        // Closing flushes the bytes to disk before the program started by the base SetUp reads
        // them.
        file.close();
        NamedDateEditingTest::SetUp();
    }
};

} // namespace

TEST_F(Cp932NamedDateEditingTest, ANameShiftJisCannotHoldAsksBeforeTheFileBecomesUtf8)
{
    // We used to turn the file into UTF-8 without a word.
    const QString question =
        QStringLiteral("ファイル \"%1\" は Shift_JIS (CP932) で書かれていますが、Shift_JIS では書けない文字があります。\r\n"
                       "保存すると、このファイルは UTF-8 (BOM 付き) になり、"
                       "Shift_JIS しか読めないプログラムでは読めなくなります。\r\n保存しますか？")
            .arg(DayPath());
    // The cake emoji has no code in Shift_JIS, while the rest of the name has.
    const QString cake = QStringLiteral("誕生日\U0001F382");
    const QStringList itemsBefore = FromItems();
    {
        // The block ends this script before the next one is made for the same dialog; otherwise
        // both would act on one showing, and this one would report a showing too many.
        TDialogScript script(*m_editor, {[&] {
                                              Type(Name, RowOf(QStringLiteral("誕生日")), cake);
                                              Click(Name, 3); // an empty row: the name is committed
                                              m_messages.Answers = {TMessageAnswer::No};
                                              QTest::mouseClick(Ui2().ButtonSave, Qt::LeftButton);
                                          },
                                          [&] {
                                              // いいえ: nothing written, the editor back with the name as typed.
                                              EXPECT_EQ(m_messages.Shown, (QList<TShown>{{TMessageKind::Confirmation, question}}));
                                              EXPECT_EQ(DayBytes(), kCp932Day);
                                              // The file has two entries, so 誕生日 is row 2 and row
                                              // 3 is the first empty one.
                                              EXPECT_EQ(m_editor->Grid().Name(2), cake);
                                              EXPECT_EQ(FromItems(), itemsBefore);
                                              // The user gives the name up: キャンセル, and いいえ to saving it.
                                              m_messages.Answers = {TMessageAnswer::No};
                                              QTest::mouseClick(Ui2().ButtonCancel, Qt::LeftButton);
                                          }});
        m_editing->EditNamedDates();
        EXPECT_EQ(script.Ran(), 2);
        EXPECT_EQ(DayBytes(), kCp932Day);
        EXPECT_EQ(m_form.Session().NamedDates().NamedDateList, (QStringList{"今日,Today", "誕生日,1990/4/1"}));
        EXPECT_EQ(FromItems(), itemsBefore);
        EXPECT_EQ(FindControls(*m_form).FromGroup->ItemIndex(), 1);
        EXPECT_FALSE(m_form->IsNamedDatesEditing());
    }

    // はい: the file is written in UTF-8 with its byte-order mark and the new name.
    m_messages.Shown.clear();
    TDialogScript again(*m_editor, {[&] {
        // Finding 誕生日 here also shows that the name given up in the first editing did not stay in
        // the grid.
        Type(Name, RowOf(QStringLiteral("誕生日")), cake);
        Click(Name, 3); // an empty row: the name is committed
        m_messages.Answers = {TMessageAnswer::Yes};
        QTest::mouseClick(Ui2().ButtonSave, Qt::LeftButton);
    }});
    m_editing->EditNamedDates();
    EXPECT_EQ(again.Ran(), 1);
    EXPECT_EQ(m_messages.Shown, (QList<TShown>{{TMessageKind::Confirmation, question}}));
    // The whole file changes its encoding, the untouched 今日 line too; toUtf8 turns U+FEFF into the
    // mark's three bytes EF BB BF.
    EXPECT_EQ(DayBytes(), QStringLiteral("\uFEFF今日,Today\r\n誕生日\U0001F382,1990/4/1\r\n").toUtf8());
    EXPECT_EQ(FromItems(), (QStringList{"今日", cake}));
}

TEST_F(Cp932NamedDateEditingTest, ANameShiftJisCanHoldIsSavedInShiftJisUnasked)
{
    TDialogScript script(*m_editor, {[&] {
        Type(Name, RowOf(QStringLiteral("誕生日")), QStringLiteral("手"));
        Click(Name, 3); // an empty row: the name is committed
        QTest::mouseClick(Ui2().ButtonSave, Qt::LeftButton);
    }});
    m_editing->EditNamedDates();
    EXPECT_EQ(script.Ran(), 1);
    // No answer is prepared here because no question may come; if one does, its text is printed
    // with the failure.
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    // Only the name's bytes differ from the file as it was: no byte-order mark, and the 今日 line
    // still in its double-byte codes.
    EXPECT_EQ(DayBytes(), QByteArray("\x8D\xA1\x93\xFA,Today\r\n\x8E\xE8,1990/4/1\r\n"));
}
