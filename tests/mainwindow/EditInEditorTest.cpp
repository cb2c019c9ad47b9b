// Editing the rule files from the real window in the desktop's default text
// editor, found through GIO and started as a real process: a recording fake
// editor stands in for it.

#include "FakeEditor.h"
#include "FileAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "StartedProgram.h"
#include "FileWatcher.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "SystemMenu.h"
#include "TestMainWindowServices.h"
#include "MainWindowControls.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Each test starts the window on a fresh data folder, tells the fake editor what to do, picks a
// menu command and then compares labels, menu state, files and the message count. The rule file is
// prepared before the window is made, because the one message of that first load is the baseline
// for later counts. An editor's action has to be set before Choose, which starts the process.
class EditInEditorTest : public testing::Test {
protected:
    TFakeEditor m_editor; // first: before the window's first GIO lookup
    QTemporaryDir m_root;
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TGioFileAssociations m_associations;
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    // Declared last, so it is destroyed first, before the model, message recorder, clock and
    // associations it was built with. It starts empty because SetUp has to fill the data folder
    // first.
    TStartedProgram m_form;

    // Blanks, quotes and "$" in every path the editor gets.
    QString DataFolder() const { return m_root.filePath(QStringLiteral("Quorvane \"データ\" $HOME/")); }
    QString PathOf(const char* name) const { return DataFolder() + QString::fromUtf8(name); }

    void SetUp() override
    {
        // The user's Specialday file has a line the loader reports, so that
        // every load shows exactly one message: the messages count the loads.
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RESOURCES_DIR "/Specialday.TXT"), PathOf("Specialday.TXT")));
        // QFile::copy carries the source's permissions over, so a read-only resource would make
        // the Append below fail.
        QFile::setPermissions(PathOf("Specialday.TXT"), QFile::ReadOwner | QFile::WriteOwner);
        Append(PathOf("Specialday.TXT"), "[Special Holiday]\r\n13/45\r\n");

        m_form = TStartedProgram(*m_model, TestMainWindowServices(m_messages, m_clock, m_associations, DataFolder()));
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        ASSERT_EQ(Loads(), 1);
        QRadioButton* nextBirthday = Ui().ToGroup->Button(1);
        // Clicks near the left edge, on the indicator: a radio button ignores clicks outside its
        // indicator and text.
        QTest::mouseClick(nextBirthday, Qt::LeftButton, {}, QPoint(8, nextBirthday->height() / 2));
        ASSERT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： 68日"));
        QTest::qWait(20); // later saves get a later last-write time
    }

    // A failed ASSERT here leaves only this function; the calling test runs on.
    static void Append(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append)) << path.toStdString();
        f.write(bytes);
    }
    // The marker keeps a file that can't be opened distinct from an empty one.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    TMainWindowControls Ui() const { return FindControls(*m_form); }
    // Commands 50 to 53 edit Specialday.TXT, Holiday.TXT, Syunbun.TXT and Syuubun.TXT, in that
    // order.
    QAction* Item(int command) { return (*m_form->findChild<TSystemMenu*>()).Item(command); }
    // Counts messages, which equals loads only while the bad line is the sole complaint. With a
    // file missing, one reload adds two: 1 from the start + 2 = 3.
    int Loads() const { return static_cast<int>(m_messages.Shown.size()); }

    // Chooses an edit command from the menu, as the user does.
    void Choose(int command)
    {
        (*m_form->findChild<TSystemMenu*>()).PopupAtIcon();
        Item(command)->trigger();
        (*m_form->findChild<TSystemMenu*>()).Menu()->hide();
    }
    // Loads that still come after the editor has ended and the watcher's
    // quiet period has passed.
    int LoadsAfterTheEditorEnded(int editors = 1)
    {
        // Ended() is compared for equality, so editors is the total ended so far in the test, not
        // the number still awaited.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_editor.Ended() == editors; }, 10000));
        // That no further reload comes can only be seen by outwaiting the quiet period; the extra
        // 300 ms leaves time for the load itself.
        QTest::qWait(TFileWatcher::DefaultQuietMs + 300);
        return Loads();
    }
};

TEST_F(EditInEditorTest, ClosingTheEditorWithoutSavingReloadsNothing)
{
    Choose(51);
    EXPECT_EQ(LoadsAfterTheEditorEnded(), 1);
    EXPECT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： 68日"));
    EXPECT_TRUE(Item(51)->isEnabled());
}

TEST_F(EditInEditorTest, ASaveReloadsOnceAndTheCountsFollowWithTheSelectionKept)
{
    m_editor.SetAction("append", QStringLiteral("2027/1/4")); // a Monday off
    Choose(50);
    EXPECT_EQ(LoadsAfterTheEditorEnded(), 2);
    EXPECT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： 67日"));
    // The new day off moves one day across: 67 + 39 is still the 106 days of the period.
    EXPECT_EQ(Ui().LabelHoliday->text(), QStringLiteral("休日： 39日"));
    EXPECT_EQ(Ui().LabelMessage->text(), QStringLiteral("今日から次の誕生日まで 106日"));
    EXPECT_EQ(Ui().ToGroup->ItemIndex(), 1);
    // The path, blanks, quotes and "$" included, came as one argument.
    const QStringList log = m_editor.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("argc 1"))) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("arg ") + PathOf("Specialday.TXT"))) << log.join(u'|').toStdString();
}

TEST_F(EditInEditorTest, AnEditorThatEndsAtOnceAndSavesLaterIsFollowedByTheWatcher)
{
    m_editor.SetAction("later", QStringLiteral("2027/1/4"));
    Choose(50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_editor.Ended() == 1; }, 10000));
    // The editor has ended but the count is still the old one, so the change awaited next must
    // come from the later save.
    EXPECT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： 68日"));
    QTRY_COMPARE_WITH_TIMEOUT(Ui().LabelWorkday->text(), QStringLiteral("平日： 67日"), 10000);
    QTest::qWait(TFileWatcher::DefaultQuietMs + 300);
    EXPECT_EQ(Loads(), 2);
}

TEST_F(EditInEditorTest, TheItemIsGreyedWhileItsEditorRunsAndTwoEditorsRunAtOnce)
{
    m_editor.SetAction("wait");
    Choose(50);
    Choose(51);
    // Each editor logs one "argc" line, so two lines mean both processes are really running before
    // the menu is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_editor.Log().filter(QStringLiteral("argc")).size() == 2; }, 10000));
    EXPECT_FALSE(Item(50)->isEnabled());
    EXPECT_FALSE(Item(51)->isEnabled());
    EXPECT_TRUE(Item(52)->isEnabled());
    // The window goes on working meanwhile.
    QRadioButton* today = Ui().ToGroup->Button(0);
    QTest::mouseClick(today, Qt::LeftButton, {}, QPoint(8, today->height() / 2));
    EXPECT_EQ(Ui().LabelWorkday->text(), QStringLiteral("平日： 0日"));

    // Appending nothing still creates the file, and its appearance lets the waiting editor for
    // Holiday.TXT end.
    Append(PathOf("Holiday.TXT.release"), "");
    QTRY_VERIFY_WITH_TIMEOUT(Item(51)->isEnabled(), 10000);
    EXPECT_FALSE(Item(50)->isEnabled());
    Append(PathOf("Specialday.TXT.release"), "");
    QTRY_VERIFY_WITH_TIMEOUT(Item(50)->isEnabled(), 10000);
    // Neither editor saved, and the release files created in the data folder must not count as
    // rule changes either.
    EXPECT_EQ(LoadsAfterTheEditorEnded(2), 1);
}

TEST_F(EditInEditorTest, AFileDeletedInTheEditorIsReportedAndNothingElseIsTouched)
{
    // Taken before the editor starts, to show that the reload after the deletion rewrites none of
    // the other files.
    QByteArray before[3];
    const char* const kOthers[] = {"Holiday.TXT", "Specialday.TXT", "Syuubun.TXT"};
    for (int i = 0; i < 3; ++i)
        before[i] = Read(PathOf(kOthers[i]));
    m_editor.SetAction("delete");
    Choose(52);
    EXPECT_EQ(LoadsAfterTheEditorEnded(), 3); // the report of the bad line, then of the missing file
    EXPECT_TRUE(m_messages.Shown.last().Text.startsWith(
        QStringLiteral("ファイル \"%1\" を開けません。").arg(PathOf("Syunbun.TXT"))))
        << m_messages.Shown.last().Text.toStdString();
    EXPECT_EQ(m_messages.Shown.last().Kind, TMessageKind::Error);
    EXPECT_FALSE(QFile::exists(PathOf("Syunbun.TXT"))) << "the user's deletion stands";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read(PathOf(kOthers[i])), before[i]) << kOthers[i];
}

TEST_F(EditInEditorTest, ClosingTheWindowLeavesTheEditorRunning)
{
    m_editor.SetAction("wait");
    Choose(53);
    qint64 pid = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList pids = m_editor.Log().filter(QStringLiteral("pid "));
            // Skips the four characters of "pid ", so "pid 4321" gives 4321; no line yet gives 0
            // and the wait goes on.
            pid = pids.isEmpty() ? 0 : pids.front().mid(4).toLongLong();
            // Zero must not get through: kill with pid 0 addresses the test's own process group
            // and would succeed regardless of the editor.
            return pid > 0;
        },
        10000));
    EXPECT_TRUE(m_form->close());
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("Quorvane.INI")));
    m_form.reset();
    // Gives a signal sent during the window's destruction time to take effect before the check.
    QTest::qWait(200);
    // Signal 0 delivers nothing; it only reports whether the process exists.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the editor was ended with the window";
    // Lets the editor finish, so no process outlives the test, and its recorded end shows it could
    // still do its work without the window.
    Append(PathOf("Syuubun.TXT.release"), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_editor.Ended() == 1; }, 10000));
}

} // namespace
