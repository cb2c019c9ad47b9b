/*
 * Drives the named-date dialog with simulated clicks and keys and checks its cells, buttons,
 * result and messages. The fixture loads lines of the form name,expression into the form, and the
 * tests type into cells, leave them and look at what the grid accepted or put back. Message boxes
 * are recorded instead of shown: Shown grows until a test clears it, and Answers has to be filled
 * before the action that asks. The focus checks and key presses need the form to be the active
 * window, so loading a list also shows and activates it.
 */
#include "DefinitionLoader.h"
#include "FixedClock.h"
#include "NamedDateEditor.h"
#include "NamedDates.h"
#include "RecordedMessageBoxes.h"
#include "TypeText.h"
#include "ui_NamedDateEditor.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TShown = TRecordedMessageBoxes::TShown;
constexpr int Name = TNamedDateGrid::NameColumn;
constexpr int Expr = TNamedDateGrid::ExpressionColumn;

// Members are built in the order they are declared, and the later ones take the earlier ones as
// arguments: clock, dates, messages, form, then the form's controls. Moving one up would use an
// object that does not exist yet.
class Form2Test : public testing::Test {
protected:
    // A fixed day keeps expressions relative to the current date from depending on when the tests
    // run.
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TNamedDates m_dates{m_clock, DefinitionCollator()};
    TRecordedMessageBoxes m_messages;
    TNamedDateEditor m_form{m_dates, m_messages};
    Ui::TNamedDateEditor& m_ui = m_form.Controls();
    TValueListEditor* m_vle = m_ui.Grid;

    // Gives the rows the tests refer to by number: 今日 in row 1, 誕生日 in 2, 次の誕生日 in 3, 今年の元旦 in 4,
    // and row 5 as the first empty one. A fatal failure in here keeps the test body from running.
    void SetUp() override { Open({"今日,Today", "誕生日,1990/4/1", "次の誕生日,@/4/1", "今年の元旦,*/1/1"}); }

    // Also called in the middle of a test to load another list into the same form, which may have
    // been closed before. A failed ASSERT leaves only this function; a test that calls it directly
    // runs on.
    void Open(const QStringList& list)
    {
        m_form.Fill(list);
        m_form.show();
        QApplication::setActiveWindow(&m_form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }

    // Rows count from 1 here, while the model behind the view counts from 0: Cell(Name, 2) and
    // model->index(1, 0) are the same cell.
    QString Cell(int column, int row) const { return m_form.Grid().Text(column, row); }

    void Click(int column, int row)
    {
        // The event goes to the viewport, since an item view takes its mouse input there and not
        // on its frame.
        QTest::mouseClick(m_vle->viewport(), Qt::LeftButton, {}, m_vle->CellRect(column, row).center());
    }

    // Null when the current cell has no open editor, so a caller has to know that an edit is in
    // progress.
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(m_vle->indexWidget(m_vle->currentIndex())); }

    // Clicks the cell, opens its editor with F2 and types text over what it held.
    void Type(int column, int row, const QString& text)
    {
        Click(column, row);
        // A refused selection leaves another row current, and F2 would then open the wrong cell.
        ASSERT_EQ(m_vle->Row(), row);
        QTest::keyClick(m_vle, Qt::Key_F2);
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        TypeText(editor, text);
        // The editor is still open on return. The caller chooses how to leave the cell, and it is
        // the leaving that gets the text checked.
        ASSERT_EQ(editor->text(), text);
    }
};

} // namespace

TEST_F(Form2Test, OpensWithTodayLockedOnTopAndTheEntriesBelow)
{
    EXPECT_EQ(m_form.windowTitle(), QStringLiteral("Quorvane - 日付の編集"));
    EXPECT_EQ(m_form.size(), QSize(322, 387));
    EXPECT_EQ(m_ui.ButtonDelete->text(), QStringLiteral("削除"));
    EXPECT_EQ(m_ui.ButtonSave->text(), QStringLiteral("保存"));
    EXPECT_EQ(m_ui.ButtonCancel->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(m_ui.ButtonCancel->isDefault());
    // Row 2 is current from the start, yet 削除 is still disabled; selecting an entry by a click
    // enables it.
    EXPECT_FALSE(m_ui.ButtonDelete->isEnabled());
    EXPECT_FALSE(m_ui.ButtonSave->isEnabled());
    QAbstractItemModel* model = m_vle->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("名前"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("日付の指定"));
    EXPECT_EQ(m_vle->horizontalHeader()->sectionSize(0), 148);
    // Four entries and 100 spare empty rows for new ones.
    EXPECT_EQ(model->rowCount(), 4 + 100);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("今日"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Today"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("誕生日"));
    EXPECT_EQ(m_vle->Row(), 2);
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(Form2Test, TheRowOfTodayRefusesEverySelection)
{
    Click(Expr, 3); // 次の誕生日: 削除 applies
    EXPECT_TRUE(m_ui.ButtonDelete->isEnabled());
    Click(Name, 1);
    Click(Expr, 1);
    QTest::keyClick(m_vle, Qt::Key_Up); // from row 2
    QTest::keyClick(m_vle, Qt::Key_Up);
    const TShown locked{TMessageKind::Error, QStringLiteral("\"今日\" は編集、削除できません。")};
    // Three refusals: the two clicks on row 1 and the second Up. The clicks leave row 3 current,
    // so the first Up goes from 3 to 2 and only the second one meets the locked row. The column
    // stays as it was too.
    EXPECT_EQ(m_messages.Shown, (QList<TShown>{locked, locked, locked}));
    EXPECT_EQ(m_vle->Row(), 2);
    EXPECT_EQ(m_vle->Col(), Expr);
    EXPECT_TRUE(m_ui.ButtonDelete->isEnabled());
    EXPECT_EQ(Cell(Name, 1), QStringLiteral("今日"));
}

TEST_F(Form2Test, ABadExpressionIsUndoneWithTheEvaluatorsMessage)
{
    enum TLeave { ByClick, ByTab, ByEnter };
    const struct {
        const char* Typed;
        TLeave Leave;
        // The first text fails by its form, the second has the right form but names a day that
        // 2017, no leap year, does not have. Empty text in place of an expression is an error as
        // well.
        const char* Message;
    } kCases[] = {
        {"2017-1-1", ByClick, "日付の記述 \"2017-1-1\" に誤りがあります。"},
        {"2017/2/29", ByTab, "\"2017/2/29\" は日付に変換できません。(1)"},
        {"*+983/1/1", ByEnter, "日付の増加年 \"*+983/1/1\" は範囲を超えます。"},
        {"", ByClick, "日付の記述 \"\" に誤りがあります。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Typed);
        m_messages.Shown.clear();
        Type(Expr, 2, QString::fromUtf8(c.Typed));
        switch (c.Leave) {
        case ByClick:
            Click(Name, 3);
            break;
        case ByTab:
            QTest::keyClick(Editor(), Qt::Key_Tab);
            break;
        case ByEnter:
            QTest::keyClick(Editor(), Qt::Key_Return);
            break;
        }
        // The check may run only after the key press has returned, so this waits with the event
        // loop running.
        QTRY_COMPARE(m_messages.Shown.size(), 1);
        EXPECT_EQ(m_messages.Shown, (QList<TShown>{{TMessageKind::Error, QString::fromUtf8(c.Message)}}));
        EXPECT_EQ(Cell(Expr, 2), QStringLiteral("1990/4/1"));
        EXPECT_FALSE(m_ui.ButtonSave->isEnabled());
        // The editor may be open again after the refusal; closing it lets the next case start from
        // a grid at rest. Without the test for an edit, Editor() could be null here.
        if (m_vle->IsEditing())
            QTest::keyClick(Editor(), Qt::Key_Escape);
    }
}

TEST_F(Form2Test, ACompleteNewRowEnablesSaveARowWithOnlyANameDoesNot)
{
    Type(Name, 5, QStringLiteral("退職日"));
    // Moves within the same row: the name is checked and kept although the row is still
    // incomplete.
    Click(Expr, 5);
    EXPECT_EQ(Cell(Name, 5), QStringLiteral("退職日"));
    EXPECT_FALSE(m_ui.ButtonSave->isEnabled());
    Type(Expr, 5, QStringLiteral("2030/3/31"));
    // Leaving by a change of focus checks the cell as well.
    m_ui.ButtonCancel->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!m_vle->IsEditing());
    EXPECT_EQ(Cell(Expr, 5), QStringLiteral("2030/3/31"));
    EXPECT_TRUE(m_ui.ButtonSave->isEnabled());
    EXPECT_TRUE(m_messages.Shown.isEmpty());
    EXPECT_EQ(m_form.EntryLines().last(), QStringLiteral("退職日,2030/3/31"));
}

TEST_F(Form2Test, EnterEndsTheEditAndStaysInTheDialog)
{
    Type(Expr, 2, QStringLiteral("1991/5/6"));
    // The edit has to use up this key. If it reached the dialog, it would press キャンセル, the default
    // button.
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTRY_COMPARE(Cell(Expr, 2), QStringLiteral("1991/5/6"));
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_TRUE(m_ui.ButtonSave->isEnabled());
}

TEST_F(Form2Test, EnterOutsideAnEditPressesTheDefaultCancel)
{
    // キャンセル is the default button: Enter on the grid closes the dialog as
    // Cancel (we used to open the cell instead), asking first after a change.
    Click(Expr, 2);
    ASSERT_TRUE(m_vle->hasFocus());
    ASSERT_TRUE(m_ui.ButtonCancel->isDefault());
    QTest::keyClick(m_vle, Qt::Key_Return);
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.result(), QDialog::Rejected);
    EXPECT_TRUE(m_messages.Shown.isEmpty());

    Open({"今日,Today", "誕生日,1990/4/1"});
    Type(Expr, 2, QStringLiteral("1991/5/6"));
    QTest::keyClick(Editor(), Qt::Key_Return); // ends the edit only
    QTRY_COMPARE(Cell(Expr, 2), QStringLiteral("1991/5/6"));
    EXPECT_TRUE(m_form.isVisible());
    // Set before the key press, because the question is asked and answered while the key is
    // handled.
    m_messages.Answers = {TMessageAnswer::No}; // do not save
    QTest::keyClick(m_vle, Qt::Key_Enter);
    EXPECT_EQ(m_messages.Shown.size(), 1);
    EXPECT_FALSE(m_form.isVisible());
}

TEST_F(Form2Test, NamesTheGridRefusesKeepTheirFormerText)
{
    const struct {
        const char* Typed;
        const char* Message;
    } kCases[] = {
        {"誕生,日", "名前にカンマを含めることはできません。"},
        {"次の誕生日", "名前 \"次の誕生日\" は既にあります。名前の大文字と小文字は区別しません。"},
        {"今日", "名前 \"今日\" は既にあります。名前の大文字と小文字は区別しません。"},
        {"a=b", "名前に \"=\" を含めることはできません。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Typed);
        m_messages.Shown.clear();
        Type(Name, 2, QString::fromUtf8(c.Typed));
        // Leaving for another row triggers the check. The refused name is put back, so each case
        // starts again from 誕生日.
        Click(Expr, 4);
        EXPECT_EQ(m_messages.Shown, (QList<TShown>{{TMessageKind::Error, QString::fromUtf8(c.Message)}}));
        EXPECT_EQ(Cell(Name, 2), QStringLiteral("誕生日"));
    }
    EXPECT_FALSE(m_ui.ButtonSave->isEnabled());
}

TEST_F(Form2Test, DeleteAsksFirstAndEnablesSave)
{
    Click(Name, 3);
    ASSERT_TRUE(m_ui.ButtonDelete->isEnabled());
    m_messages.Answers = {TMessageAnswer::Cancel};
    QTest::mouseClick(m_ui.ButtonDelete, Qt::LeftButton);
    EXPECT_EQ(Cell(Name, 3), QStringLiteral("次の誕生日"));
    EXPECT_FALSE(m_ui.ButtonSave->isEnabled());
    m_messages.Answers = {TMessageAnswer::Ok};
    QTest::mouseClick(m_ui.ButtonDelete, Qt::LeftButton);
    const TShown question{TMessageKind::Confirmation, QStringLiteral("\"次の誕生日, @/4/1\" を削除しますか？")};
    // Shown was not cleared between the two presses, so it holds the declined question and the
    // accepted one.
    EXPECT_EQ(m_messages.Shown, (QList<TShown>{question, question}));
    EXPECT_EQ(Cell(Name, 3), QStringLiteral("今年の元旦"));
    // The locked row and the empty rows are not among the entry lines.
    EXPECT_EQ(m_form.EntryLines(), (QStringList{"誕生日,1990/4/1", "今年の元旦,*/1/1"}));
    EXPECT_TRUE(m_ui.ButtonSave->isEnabled());
    Click(Name, 6); // an empty row
    EXPECT_FALSE(m_ui.ButtonDelete->isEnabled());
}

TEST_F(Form2Test, KeyboardAddsDeletesAndUndoesRows)
{
    Click(Name, 3);
    QTest::keyClick(m_vle, Qt::Key_Insert); // an empty row above the current one
    EXPECT_EQ(m_vle->Row(), 3);
    EXPECT_TRUE(m_form.Grid().IsEmpty(3));
    EXPECT_EQ(Cell(Name, 4), QStringLiteral("次の誕生日"));
    QTest::keyClick(m_vle, Qt::Key_Escape); // nothing typed: the empty row goes
    EXPECT_EQ(Cell(Name, 3), QStringLiteral("次の誕生日"));
    EXPECT_TRUE(m_form.isVisible()); // no button answers Esc

    Type(Name, 3, QStringLiteral("別の名前"));
    QTest::keyClick(Editor(), Qt::Key_Escape); // while editing: the former text
    EXPECT_EQ(Cell(Name, 3), QStringLiteral("次の誕生日"));

    // Row 3 is current, so 次の誕生日 goes, this time without the question that the button asks.
    QTest::keyClick(m_vle, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(m_form.EntryLines(), (QStringList{"誕生日,1990/4/1", "今年の元旦,*/1/1"}));
    EXPECT_TRUE(m_messages.Shown.isEmpty()); // not confirmed
    // A deleted entry is an edit to save, so that closing asks.
    EXPECT_TRUE(m_ui.ButtonSave->isEnabled());
    // A QDialog closes on Esc by default, so the form has to stop the key itself to stay open.
    QTest::keyClick(m_form.focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(m_form.isVisible());
}

TEST_F(Form2Test, CancelAfterAChangeAsksWhetherToSave)
{
    const struct {
        TMessageAnswer Answer;
        bool StaysOpen;
        int Result;
    } kCases[] = {
        {TMessageAnswer::Yes, false, QDialog::Accepted},
        {TMessageAnswer::No, false, QDialog::Rejected},
        {TMessageAnswer::Cancel, true, QDialog::Rejected},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.Answer));
        Open({"今日,Today", "誕生日,1990/4/1"});
        m_messages.Shown.clear();
        Type(Expr, 2, QStringLiteral("1991/1/1"));
        // Ends the edit first: Save is enabled once the new text has been taken over. Row 3 is
        // empty in this list.
        Click(Name, 3);
        ASSERT_TRUE(m_ui.ButtonSave->isEnabled());
        m_messages.Answers = {c.Answer};
        QTest::mouseClick(m_ui.ButtonCancel, Qt::LeftButton);
        EXPECT_EQ(m_messages.Shown, (QList<TShown>{{TMessageKind::Confirmation,
                                                    QStringLiteral("日付が編集されています。保存しますか？")}}));
        EXPECT_EQ(m_form.isVisible(), c.StaysOpen);
        EXPECT_EQ(m_form.result(), c.Result);
    }
}

TEST_F(Form2Test, WithoutChangesCancelAndTheCloseButtonAskNothing)
{
    QTest::mouseClick(m_ui.ButtonCancel, Qt::LeftButton);
    EXPECT_FALSE(m_form.isVisible());
    Open({"今日,Today"});
    // Takes the path of the window's close button, which must end as Rejected just like キャンセル.
    m_form.close();
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.result(), QDialog::Rejected);
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(Form2Test, NamesTheGridCannotKeepApartAreMarkedAndBlockTheSave)
{
    // Names in conflict are loaded and marked, not dropped, so the user can repair them. The
    // warning comes while the list is being loaded.
    Open({"今日,Today", "ABC,*/1/1", "abc,*/2/1", "x=y,*/3/1"});
    const QString marked = QStringLiteral(
        "大文字と小文字だけが違う名前と \"=\" を含む名前は使えません。印の付いた名前を変更するか削除するまで保存できません。"
        "\n\"ABC\"、\"abc\"、\"x=y\"");
    EXPECT_EQ(m_messages.Shown, (QList<TShown>{{TMessageKind::Warning, marked}}));
    QAbstractItemModel* model = m_vle->model();
    EXPECT_TRUE(model->index(1, 0).data(Qt::BackgroundRole).isValid());
    // Only the name cell carries the mark, not the expression beside it.
    EXPECT_FALSE(model->index(1, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(Cell(Name, 2), QStringLiteral("ABC"));

    Type(Name, 3, QStringLiteral("abd"));
    Click(Name, 5);
    // An edit enables Save even while "x=y" is still marked; the names are checked when the button
    // is pressed.
    ASSERT_TRUE(m_ui.ButtonSave->isEnabled());
    m_messages.Shown.clear();
    QTest::mouseClick(m_ui.ButtonSave, Qt::LeftButton);
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(m_messages.Shown,
              (QList<TShown>{{TMessageKind::Error, QStringLiteral("大文字と小文字だけが違う名前と \"=\" を含む名前は"
                                                                  "使えません。印の付いた名前を変更するか削除するまで"
                                                                  "保存できません。\n\"x=y\"")}}));
    EXPECT_FALSE(model->index(1, 0).data(Qt::BackgroundRole).isValid()); // "ABC" stands alone now

    Type(Name, 4, QStringLiteral("xy"));
    Click(Name, 5);
    QTest::mouseClick(m_ui.ButtonSave, Qt::LeftButton);
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.result(), QDialog::Accepted);
    EXPECT_EQ(m_form.EntryLines(), (QStringList{"ABC,*/1/1", "abd,*/2/1", "xy,*/3/1"}));
}

TEST_F(Form2Test, EveryButtonHasRoomForItsCaption)
{
    // "キャンセル" was cramped into the design's 65 pixels.
    for (QPushButton* button : {m_ui.ButtonDelete, m_ui.ButtonSave, m_ui.ButtonCancel}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->sizeHint().width() + 8);
        // QRect::right() is the last pixel inside, so a button may end at width - 1: in a panel
        // 300 wide, at 299.
        EXPECT_LE(button->geometry().right(), m_ui.Panel1->width() - 1);
    }
    EXPECT_LT(m_ui.ButtonDelete->geometry().right(), m_ui.ButtonSave->x());
    // Leaves at least 10 free pixels: if Save ends at 199, キャンセル starts at 210 or later. 削除 and 保存
    // only must not overlap.
    EXPECT_LT(m_ui.ButtonSave->geometry().right() + 10, m_ui.ButtonCancel->x());
}
