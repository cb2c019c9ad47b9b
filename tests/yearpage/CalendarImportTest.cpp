// The year window's 取り込み...: the preview dialog through real clicks, and
// the step from the file dialog to the lines added, with the reader scripted.

#include "CalendarImportDialog.h"
#include "CalendarImportStep.h"
#include "RecordedMessageBoxes.h"
#include "ScriptedFileDialogs.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TCalendarImportPreview SamplePreview()
{
    TCalendarImportPreview preview;
    preview.Path = QStringLiteral("/home/u/company.ics");
    preview.Lines = {QStringLiteral("[Special Holiday] 2027/8/13-2027/8/16 # 夏季休暇"),
                     QStringLiteral("[Working Holiday] 2027/5/6 # 出勤日")};
    preview.Notes = {QStringLiteral("2027/5/3 憲法記念日: もう休日です。")};
    return preview;
}

// Plays the import without touching a file: the problem strings choose success or failure, and the
// lists record the calls in order. An empty problem string means success.
class TScriptedImport : public TCalendarImport {
public:
    bool Preview(const QString& path, TCalendarImportPreview& preview, QString& problem) override
    {
        // Recorded before the failure check, so a refused read counts as a read too.
        Read.append(path);
        if (!ReadProblem.isEmpty()) {
            problem = ReadProblem;
            return false;
        }
        // The whole answer is copied first and the path then overwritten; the other way round, the
        // sample's own path would replace the one asked for.
        preview = Answer;
        preview.Path = path;
        return true;
    }
    bool Apply(const TCalendarImportPreview& preview, QString& problem) override
    {
        // Recorded even when the call is about to fail, so Applied lists attempts, not successes.
        Applied.append(preview.Lines);
        problem = ApplyProblem;
        return ApplyProblem.isEmpty();
    }

    TCalendarImportPreview Answer = SamplePreview();
    QString ReadProblem;
    QString ApplyProblem;
    QStringList Read;
    QList<QStringList> Applied;
};

} // namespace

TEST(CalendarImportDialogTest, ShowsTheLinesAndAddsOnlyOnOk)
{
    // Name serves twice: as the trace label and as the button text expected, in UTF-8.
    const struct {
        const char* Name;
        QDialogButtonBox::StandardButton Button;
        int Result;
    } kCases[] = {
        {"追加", QDialogButtonBox::Ok, QDialog::Accepted},
        {"キャンセル", QDialogButtonBox::Cancel, QDialog::Rejected},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        TCalendarImportDialog dialog(SamplePreview());
        dialog.show();
        // The click below is a real mouse event, so the window has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Only the file name of the path is shown, and the 2 counts Lines; the note is not
        // counted.
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("summaryLabel"))->text(),
                  QStringLiteral("company.ics から Specialday.TXT に次の 2 行を加えます。"));
        const QString lines = dialog.findChild<QPlainTextEdit*>(QStringLiteral("linesView"))->toPlainText();
        // Lines come first, then a blank line, the heading and the notes.
        EXPECT_EQ(lines, QStringLiteral("[Special Holiday] 2027/8/13-2027/8/16 # 夏季休暇\n[Working Holiday] "
                                        "2027/5/6 # 出勤日\n\n加えないもの:\n2027/5/3 憲法記念日: もう休日です。"));
        QPushButton* button = dialog.findChild<QDialogButtonBox*>()->button(c.Button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.Name));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.Result);
    }
}

TEST(CalendarImportDialogTest, NothingToAddOffersOnlyClose)
{
    TCalendarImportPreview preview;
    preview.Path = QStringLiteral("/tmp/same.ics");
    preview.Notes = {QStringLiteral("2027/1/1 元日: もう休日です。")};
    TCalendarImportDialog dialog(preview);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("summaryLabel"))->text(),
              QStringLiteral("same.ics から Specialday.TXT に加える日はありません。"));
    const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
    // The count of one is what rules out an OK button beside Close.
    EXPECT_EQ(buttons->buttons().size(), 1);
    EXPECT_NE(buttons->button(QDialogButtonBox::Close), nullptr);
}

TEST(CalendarImportStepTest, FromTheFileDialogToTheLinesAdded)
{
    QWidget window;
    TScriptedImport import;
    TScriptedFileDialogs files;
    TRecordedMessageBoxes messages;
    QList<TCalendarImportPreview> shown;
    bool answer = false;
    // Takes the place of the dialog. Both captures are references, so setting answer later changes
    // what the next run gets.
    TCalendarImportStep step(import, files, messages, QStringLiteral("/home/u/Documents"), &window,
                             [&shown, &answer](const TCalendarImportPreview& preview, QWidget*) {
                                 shown.append(preview);
                                 return answer;
                             });
    // Cancelled in the file dialog: nothing read.
    step.Action()->trigger();
    ASSERT_EQ(files.Asked.size(), 1);
    EXPECT_EQ(files.Asked[0].Folder, QStringLiteral("/home/u/Documents"));
    EXPECT_TRUE(files.Asked[0].Filters[0].Patterns.contains(QStringLiteral("*.ics")));
    EXPECT_TRUE(import.Read.isEmpty());
    // Read and shown, then cancelled: nothing added.
    files.Answers = {QStringLiteral("/home/u/company.ics")};
    step.Action()->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Lines, SamplePreview().Lines);
    EXPECT_TRUE(import.Applied.isEmpty());
    // OK: the lines shown are the lines added.
    answer = true;
    files.Answers = {QStringLiteral("/home/u/company.ics")};
    step.Action()->trigger();
    ASSERT_EQ(import.Applied.size(), 1);
    EXPECT_EQ(import.Applied[0], SamplePreview().Lines);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST(CalendarImportStepTest, ProblemsAreSaidAndNothingIsAdded)
{
    QWidget window;
    TScriptedImport import;
    TScriptedFileDialogs files;
    TRecordedMessageBoxes messages;
    // Always says OK, so a run that applies nothing was stopped by the step itself and not by the
    // user.
    TCalendarImportStep step(import, files, messages, QString(), &window,
                             [](const TCalendarImportPreview&, QWidget*) { return true; });
    import.ReadProblem = QStringLiteral("/home/u/x.ics は iCalendar ファイルではありません（1行目が BEGIN:VCALENDAR ではありません）。");
    files.Answers = {QStringLiteral("/home/u/x.ics")};
    step.Run();
    EXPECT_TRUE(import.Applied.isEmpty());
    // Comparing the whole list also proves that the problem is said once, word for word.
    EXPECT_EQ(messages.Texts(), QStringList{import.ReadProblem});

    import.ReadProblem.clear();
    import.ApplyProblem = QStringLiteral("ファイル \"/home/u/Specialday.TXT\" に書き込めません。");
    files.Answers = {QStringLiteral("/home/u/company.ics")};
    step.Run();
    // Only the last text is compared, because the read problem from the run before is still in the
    // record.
    EXPECT_EQ(messages.Texts().last(), import.ApplyProblem);

    // Nothing to add: not applied even when the dialog is closed with OK.
    import.ApplyProblem.clear();
    import.Answer = TCalendarImportPreview();
    import.Applied.clear();
    // The answer now has no lines, and Applied was emptied, so an entry found below could only
    // come from this run.
    files.Answers = {QStringLiteral("/home/u/same.ics")};
    step.Run();
    EXPECT_TRUE(import.Applied.isEmpty());
}
