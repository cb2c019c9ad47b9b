// The decisions of editing a rule file: which file, greying while its editor
// runs, the time-stamp comparison and when to reload, with the session's
// rule-file watch following changes by other programs.

#include "DefinitionEditing.h"
#include "DiscardedDiagnostics.h"
#include "FakeAssociations.h"
#include "FakeProcessLauncher.h"
#include "FileAssociations.h"
#include "FileWatcher.h"
#include "FixedClock.h"
#include "RecordedMessageBoxes.h"
#include "Session.h"
#include "TerminalProgramEntry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Wires a real session, its rule-file watch and the editing object to fakes for launching,
// associations and message boxes, so no editor is started. Members are built in declaration order
// and destroyed in reverse: the session and the editing object hold on to objects declared above
// them, and the folder goes last. Keep that order when adding a member.
class DefinitionEditingTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    TFakeProcessLauncher m_launcher;
    TFakeAssociations m_associations{QStringLiteral("/usr/bin/editor")};
    TRecordedMessageBoxes m_messages;
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TDiscardedDiagnostics m_diagnostics;
    TSession m_session{m_clock, m_diagnostics};
    int m_reloads = 0;
    // Called after m_reloads is raised, so the hook sees 1 during the first reload.
    std::function<void()> m_onReload; // runs inside each reload
    TDefinitionEditing m_editing{m_launcher, m_associations, m_messages, m_session};
    QSignalSpy m_editingChanged{&m_editing, &TDefinitionEditing::EditingChanged};

    void SetUp() override
    {
        // The files exist before the watch starts, so writing them here does not count as a change
        // by another program.
        for (const char* name : {"Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"})
            Write(m_dir.filePath(QString::fromUtf8(name)), "# rules\r\n");
        m_session.SetPaths(DefinitionPathsIn(m_dir.path() + u'/'));
        m_session.WatchRuleFiles();
        QObject::connect(&m_session, &TSession::RulesReloaded, [this] {
            ++m_reloads;
            if (m_onReload)
                m_onReload();
        });
    }

    // Appends, creating the file if it is missing, so the starting rules stay in place. The file
    // is closed on return, so the bytes are on disk before the next step. A failed open ends this
    // helper, not the calling test.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append)) << path.toStdString();
        f.write(bytes);
    }

    // Reloads that still come in after the watcher's quiet period.
    int ReloadsAfterQuiet()
    {
        // qWait keeps the event loop running, which the watcher needs to deliver its signals. The
        // result is the total since the test began, not the reloads that came in during the wait.
        QTest::qWait(TFileWatcher::DefaultQuietMs + 200);
        return m_reloads;
    }
};

TEST_F(DefinitionEditingTest, TheStampMarkersMakeAMissingFileAChange)
{
    // The fields are existence, last-write time and size. Times 10 and 10 with sizes 5 and 9
    // compare equal. A missing file gets a different marker before and after, so it differs even
    // from itself.
    const TFileStamp at10{true, 10, 5};
    const TFileStamp at10Longer{true, 10, 9};
    const TFileStamp at11{true, 11, 5};
    const TFileStamp missing{};
    const struct {
        const char* Name;
        TFileStamp Before;
        TFileStamp After;
        bool Changed;
    } kCases[] = {
        {"untouched", at10, at10, false},
        {"saved", at10, at11, true},
        {"only the size differs: the time decides", at10, at10Longer, false},
        {"deleted in the editor", at10, missing, true},
        {"created in the editor", missing, at10, true},
        {"missing before and after", missing, missing, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TDefinitionEditing::StampBefore(c.Before) != TDefinitionEditing::StampAfter(c.After), c.Changed);
    }
}

TEST_F(DefinitionEditingTest, EachCommandEditsItsFileWithThePathAsOneArgument)
{
    const struct {
        int Command;
        const char* File;
    } kCases[] = {{50, "Specialday.TXT"}, {51, "Holiday.TXT"}, {52, "Syunbun.TXT"}, {53, "Syuubun.TXT"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Command);
        m_launcher.Calls.clear();
        m_editing.Edit(c.Command);
        const QString path = m_dir.filePath(QString::fromUtf8(c.File));
        ASSERT_EQ(m_launcher.Calls.size(), 1);
        EXPECT_EQ(m_launcher.Calls.front(), (QStringList{QStringLiteral("/usr/bin/editor"), path}));
        EXPECT_EQ(m_associations.Asked, path);
    }
    m_launcher.Calls.clear();
    // 50 | 0x100 is 306, whose low byte is still 50: the whole command number has to match.
    for (int other : {49, 54, 55, 56, 50 | 0x100})
        m_editing.Edit(other);
    EXPECT_TRUE(m_launcher.Calls.isEmpty());
}

TEST_F(DefinitionEditingTest, ClosingWithoutSavingReloadsNothing)
{
    m_editing.Edit(51);
    m_launcher.Finish(m_launcher.Running.front());
    EXPECT_EQ(ReloadsAfterQuiet(), 0);
}

TEST_F(DefinitionEditingTest, ASaveReloadsOnceWhenTheEditorEnds)
{
    m_editing.Edit(51);
    // Lets the clock move on, so the save gets a later last-write time than the stamp taken by
    // Edit. Size is not compared, so a save within the same tick would look like no change.
    QTest::qWait(20);
    Write(m_editing.PathFor(51), "1/2\r\n");
    m_launcher.Finish(m_launcher.Running.front());
    // Checked without returning to the event loop: the reload runs inside Finish and does not wait
    // for the watcher.
    EXPECT_EQ(m_reloads, 1);
    EXPECT_EQ(ReloadsAfterQuiet(), 1) << "the watcher reloaded the same change again";
}

TEST_F(DefinitionEditingTest, ASaveWhileTheEditorStaysOpenReloadsOnceAfterTheQuietPeriod)
{
    m_editing.Edit(50);
    QTest::qWait(20);
    Write(m_editing.PathFor(50), "[Special Holiday]\r\n8/13\r\n");
    // The editor is still running, so this reload has to come from the watcher.
    QTRY_COMPARE_WITH_TIMEOUT(m_reloads, 1, 5000);
    m_launcher.Finish(m_launcher.Running.front());
    EXPECT_EQ(ReloadsAfterQuiet(), 1) << "the change was read already";
}

TEST_F(DefinitionEditingTest, TheItemIsGreyedWhileItsEditorRunsAndTwoEditsRunAtOnce)
{
    m_editing.Edit(50);
    EXPECT_TRUE(m_editing.IsEditing(50));
    m_editing.Edit(50); // greyed: nothing happens
    EXPECT_EQ(m_launcher.Calls.size(), 1);
    m_editing.Edit(51);
    EXPECT_EQ(m_launcher.Calls.size(), 2);
    EXPECT_TRUE(m_editing.IsEditing(51));
    QTest::qWait(20);
    // Only Holiday.TXT is written. Ending the editor of the untouched Specialday.TXT must
    // therefore leave the total at 1.
    Write(m_editing.PathFor(51), "1/2\r\n");
    // The second editor ends first: its file is reloaded, the first edit goes on.
    m_launcher.Finish(2);
    EXPECT_EQ(m_reloads, 1);
    EXPECT_TRUE(m_editing.IsEditing(50));
    EXPECT_FALSE(m_editing.IsEditing(51));
    m_launcher.Finish(1);
    EXPECT_FALSE(m_editing.IsEditing(50));
    EXPECT_EQ(ReloadsAfterQuiet(), 1);
    // Four signals for three Edit calls: the repeated Edit(50) adds none, and the ends arrive as
    // 51, then 50.
    const QList<QList<QVariant>> expected = {{50, true}, {51, true}, {51, false}, {50, false}};
    ASSERT_EQ(m_editingChanged.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(m_editingChanged.at(i), expected.at(i)) << i;
}

TEST_F(DefinitionEditingTest, AFileDeletedInTheEditorIsAChange)
{
    m_editing.Edit(52);
    // No wait is needed here: the marker of a missing file differs from any stamp of an existing
    // one, whatever the clock says.
    QFile::remove(m_editing.PathFor(52));
    m_launcher.Finish(m_launcher.Running.front());
    EXPECT_EQ(m_reloads, 1);
    EXPECT_EQ(ReloadsAfterQuiet(), 1);
}

TEST_F(DefinitionEditingTest, AFileChangedByAnotherProgramIsReloadedOncePerBurst)
{
    // No editor is involved. Each write restarts the quiet period as long as the 50 ms gaps are
    // shorter than it, so three writes end in one reload.
    for (int i = 0; i < 3; ++i) {
        Write(m_editing.PathFor(53), "2026/9/23\r\n");
        QTest::qWait(50);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_reloads, 1, 5000);
    EXPECT_EQ(ReloadsAfterQuiet(), 1);
}

TEST_F(DefinitionEditingTest, WithoutAnEditorTheMessageNamesTheFile)
{
    const struct {
        const char* Name;
        QString Program;
        QString StartFailure;
    } kCases[] = {
        {"no associated program", QString(), QString()},
        {"the start fails", QStringLiteral("/usr/bin/editor"), QStringLiteral("No such file or directory")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        m_associations.Program = c.Program;
        m_launcher.FailWith = c.StartFailure;
        m_messages.Shown.clear();
        m_editing.Edit(50);
        const QString expected = u'"' + m_dir.filePath(QStringLiteral("Specialday.TXT")) +
                                 QStringLiteral("\" を開けませんでした。\r\r拡張子\".txt\"の関連付けを見直して下さい。");
        EXPECT_EQ(m_messages.Shown, (QList<TRecordedMessageBoxes::TShown>{{TMessageKind::Error, expected}}));
        EXPECT_FALSE(m_editing.IsEditing(50));
        // The spy is not cleared between rows, so this covers both: a failed start must not grey
        // the item even for a moment.
        EXPECT_TRUE(m_editingChanged.isEmpty());
    }
    EXPECT_EQ(m_reloads, 0) << "the file is there and untouched";
    // A missing file counts as changed even so (its markers differ): the
    // reload reports it.
    QFile::remove(m_editing.PathFor(50));
    // The last row's start failure is still set, so no editor runs; the reload comes from the
    // comparison made within Edit itself.
    m_editing.Edit(50);
    EXPECT_EQ(m_reloads, 1);
}

TEST(DefinitionEditingTerminalTest, ATerminalEditorWithoutATerminalShowsTheMessage)
{
    const TTerminalProgramEntry vim; // before the first GIO lookup of this process
    const TGioFileAssociations associations;
    TFakeProcessLauncher launcher;
    TRecordedMessageBoxes messages;
    QTemporaryDir dir;
    const TFixedClock clock{QDate(2026, 12, 16)};
    TDiscardedDiagnostics diagnostics;
    TSession session{clock, diagnostics};
    // The folder name holds a blank, so the message also shows that the path stays whole.
    session.SetPaths(DefinitionPathsIn(dir.path() + QStringLiteral("/my rules/")));
    TDefinitionEditing editing{launcher, associations, messages, session};
    // We used to start vim without a terminal: it ended at once and the user saw nothing.
    editing.Edit(51);
    const QString expected = u'"' + dir.filePath(QStringLiteral("my rules/Holiday.TXT")) +
                             QStringLiteral("\" を開けませんでした。\r\r拡張子\".txt\"の関連付けを見直して下さい。");
    EXPECT_EQ(messages.Shown, (QList<TRecordedMessageBoxes::TShown>{{TMessageKind::Error, expected}}));
    EXPECT_FALSE(editing.IsEditing(51));
    // The refusal comes before the launcher is asked, unlike a start that is tried and fails.
    EXPECT_TRUE(launcher.Calls.isEmpty());
}

TEST_F(DefinitionEditingTest, AReloadAskedForDuringAReloadRunsAfterIt)
{
    QTest::qWait(20); // a later last-write time than the files' first one
    int depth = 0;
    int deepest = 0;
    // Depth would reach 2 if Finish reloaded from within the running reload. The expected course
    // is reload 1 at depth 1, back to 0, then reload 2 at depth 1.
    m_onReload = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // Limits the edit to the first reload; otherwise each reload would ask for another.
        if (m_reloads == 1) {
            // As if an editor ended while the first reload shows its messages.
            m_editing.Edit(51);
            Write(m_editing.PathFor(51), "1/2\r\n");
            m_launcher.Finish(m_launcher.Running.front());
        }
        --depth;
    };
    m_session.RequestReload();
    // Both reloads are done when RequestReload returns, with no event loop in between.
    EXPECT_EQ(m_reloads, 2);
    EXPECT_EQ(deepest, 1);
}

} // namespace
