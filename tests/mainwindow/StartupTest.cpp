/*
 * Starts the main window on a temporary data folder and checks what reaches the controls, the
 * model and the disk. The window tests usually prepare files, call Start, look at the controls,
 * and then close the window or call WriteSettings to see what is saved. The order counts: settings
 * are read at the start and written at exit, so a file put down between the two plays the part of
 * a user's edit. Message boxes are recorded instead of shown, and an empty list means the program
 * had nothing to complain about. The menu arithmetic and the single-instance guard are tested
 * without the fixture; the guard tests make folders of their own.
 */
#include "MenuMetrics.h"
#include "QuotedMessage.h"
#include "AppSettings.h"
#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "OptionsStep.h"
#include "StartedProgram.h"
#include "HintSwitch.h"
#include "IniFile.h"
#include "NamedDates.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "Session.h"
#include "ClaimBeside.h"
#include "SingleInstance.h"
#include "MainWindowControls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// The rule files a start copies from RESOURCES_DIR into the data folder.
const QStringList kStandardNames = {"Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"};

// Members are built anew for each test, m_root first. The data folder below it is not created
// here, so a test that writes nothing sees a true first start.
class StartupTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TFakeAssociations m_associations{QStringLiteral("/usr/bin/editor")};
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();

    // Ends in a slash, because file names are appended directly.
    QString DataFolder() const { return m_root.filePath(QStringLiteral("share/KELMBRAT/Quorvane/")); }
    QString SettingsPath() const { return DataFolder() + QStringLiteral("Quorvane.INI"); }

    // The screen and menu line heights are passed in, so the menu metrics do not depend on the
    // machine. The defaults give a capacity of 54 and groups of 30.
    TStartedProgram Start(int screenHeight = 1080, int menuLine = 19)
    {
        TProgramServices services{m_messages,    m_clock,    m_associations, DataFolder(), QStringLiteral(RESOURCES_DIR),
                               screenHeight, menuLine};
        return TStartedProgram(*m_model, services);
    }

    // Makes the parent folders as needed and replaces the old content, which is how a test
    // imitates an edit by hand. A failed open ends this helper, not the test.
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value; a failed open
    // gives an empty array and a recorded failure.
    QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
};

} // namespace

TEST_F(StartupTest, FirstStartProvisionsTheDataFolder)
{
    auto form = Start();
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    for (const QString& name : kStandardNames) {
        SCOPED_TRACE(name.toStdString());
        // Compared byte by byte: the copies must keep their encoding and line ends.
        EXPECT_EQ(ReadFile(DataFolder() + name), ReadFile(QStringLiteral(RESOURCES_DIR "/") + name));
    }
    EXPECT_FALSE(QFile::exists(SettingsPath())); // written at exit only
    const TMainWindowControls ui = FindControls(*form);
    EXPECT_EQ(ui.FromGroup->Items(), (QStringList{"今日", "誕生日", "今年の元旦"}));
    EXPECT_EQ(ui.ToGroup->Items(), (QStringList{"今日", "次の誕生日", "来年の元旦"}));
    EXPECT_EQ(ui.FromGroup->ItemIndex(), 0);
    EXPECT_EQ(ui.ToGroup->ItemIndex(), 0);
    EXPECT_FALSE(ui.CountStartDayBox->isChecked());
    EXPECT_FALSE(ui.IgnoreNationalBox->isChecked());
    EXPECT_TRUE((*form->findChild<THintSwitch*>()).IsOn());
    const TMenuMetrics& c = form->MenuMetrics();
    EXPECT_EQ(form.Session().Paths()[DefinitionFile::Holiday], DataFolder() + QStringLiteral("Holiday.TXT"));
    // 1080 / 19 is 56 whole lines, and 54 is two fewer.
    EXPECT_EQ(c.Capacity, 54);
    EXPECT_EQ(c.GroupSize, 30);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorvane - 期間内の平日・休日を数える"));
    // The rules and named dates are loaded.
    EXPECT_GE(form.Session().NamedDates().IndexOfName(QStringLiteral("次の誕生日")), 1);
    EXPECT_EQ(m_model->WeekdayHeads[1], 0);
}

TEST_F(StartupTest, ExistingFilesAreNeverOverwritten)
{
    WriteFile(DataFolder() + QStringLiteral("Holiday.TXT"), "5/5\n");
    auto form = Start();
    EXPECT_EQ(ReadFile(DataFolder() + QStringLiteral("Holiday.TXT")), QByteArray("5/5\n"));
    // One entry, from the single line "5/5", shows that the user's file was loaded as well as left
    // alone.
    EXPECT_EQ(m_model->NationalEntries.size(), 1u);
}

TEST_F(StartupTest, RestartRestoresTheSettingsAndWritesThemBackInTheSameDialect)
{
    // Outside the data folder and with a Japanese name, so the path must survive reading and
    // writing as UTF-8.
    const QString holiday = m_root.filePath(QStringLiteral("elsewhere/祝日.TXT"));
    WriteFile(holiday, "1/1\n");
    // Holds odd values on purpose: an Index beyond its two items, a flag stored as 3, an item with
    // spaces in quotes, a section the program does not know, and four rule file paths left out.
    const QByteArray stored = QStringLiteral(
        "[Form]\r\nTop=40\r\nLeft=30\r\nWidth=500\r\nHeight=420\r\nFOptWidth=640\r\n"
        "[RGFrom]\r\nIndex=2\r\nItems=今日,\"年 度 末\",今年の元旦\r\n"
        "[RGTo]\r\nIndex=5\r\nItems=今日,次の誕生日\r\n"
        "[Option]\r\nCountDayFrom=1\r\nIgnoreHoliday=3\r\nShowHint=0\r\n"
        "[File]\r\nHoliday=%1\r\n"
        "[Mine]\r\nKeep=this\r\n").arg(holiday).toUtf8();
    WriteFile(SettingsPath(), stored);
    auto form = Start();
    const TMainWindowControls ui = FindControls(*form);
    // Left is x and Top is y, so Top=40 and Left=30 give (30, 40).
    EXPECT_EQ(form->pos(), QPoint(30, 40));
    EXPECT_EQ(form->size(), QSize(500, 420)); // no frame on the offscreen platform
    EXPECT_EQ(ui.FromGroup->Items(), (QStringList{"今日", "年 度 末", "今年の元旦"}));
    EXPECT_EQ(ui.FromGroup->ItemIndex(), 2);
    EXPECT_EQ(ui.ToGroup->ItemIndex(), 0); // out of range: the "今日" button
    EXPECT_TRUE(ui.CountStartDayBox->isChecked());
    // Stored as 3: a value other than 0 counts as true. It is written back as 1.
    EXPECT_TRUE(ui.IgnoreNationalBox->isChecked());
    EXPECT_TRUE(m_model->IgnoreNational);
    EXPECT_FALSE((*form->findChild<THintSwitch*>()).IsOn());
    EXPECT_FALSE(form->IsEraShown()); // a file from before "和暦で表示": off
    EXPECT_EQ(form.Session().Paths()[DefinitionFile::Holiday], holiday);
    EXPECT_EQ(form.Session().Paths()[DefinitionFile::Day], DataFolder() + QStringLiteral("Day.TXT"));
    EXPECT_EQ(form.Program().OptionsWidth(), 640);

    ASSERT_TRUE(form->close());
    const QString written = QString::fromUtf8(ReadFile(SettingsPath()));
    // Only the keys whose value changed (RGTo's Index, IgnoreHoliday) or that
    // were missing (four paths, ShowEra, the year calendar's three) are written; everything else stays in place.
    const QString expected = QStringLiteral(
        "[Form]\r\nTop=40\r\nLeft=30\r\nWidth=500\r\nHeight=420\r\nFOptWidth=640\r\n"
        "[RGFrom]\r\nIndex=2\r\nItems=今日,\"年 度 末\",今年の元旦\r\n"
        "[RGTo]\r\nIndex=0\r\nItems=今日,次の誕生日\r\n"
        "[Option]\r\nCountDayFrom=1\r\nIgnoreHoliday=1\r\nShowHint=0\r\nShowEra=0\r\n"
        "[File]\r\nHoliday=%2\r\nDay=%1Day.TXT\r\nSpecialday=%1Specialday.TXT\r\nSyunbun=%1Syunbun.TXT\r\n"
        "Syuubun=%1Syuubun.TXT\r\n"
        "[Mine]\r\nKeep=this\r\n"
        "[YearCalendar]\r\nStartMonth=4\r\nWorkHours=\r\nWorkplace=\r\n").arg(DataFolder(), holiday);
    // The whole text is compared, so a moved line, a lost section or changed quotes fail too.
    // Missing keys go to the end of their section, and the missing section to the end of the file.
    EXPECT_EQ(written, expected);
}

TEST_F(StartupTest, HandEditsMadeWhileTheWindowRunsSurviveTheExit)
{
    // We used to write the whole file as it was at start, over the user's edits.
    WriteFile(SettingsPath(), "; kept\r\n[Form]\r\nTop=40\r\nLeft=30\r\nWidth=500\r\nHeight=420\r\n"
                              "[Option]\r\nCountDayFrom=0\r\nShowHint=1\r\n");
    auto form = Start();
    // Replaces the file after the program has read it. ShowHint was 1 at the start and is 0 now,
    // while the window still holds the hint switch as on.
    WriteFile(SettingsPath(), "; kept\r\n[Form]\r\nTop=40\r\nLeft=30\r\nWidth=500\r\nHeight=420\r\n"
                              "; the user's note\r\nColour=blue\r\n"
                              "[Option]\r\nCountDayFrom=0\r\nShowHint=0\r\n"
                              "[Mine]\r\nKeep=this\r\n");
    // Changes one setting in the window, so the exit has something of its own to write:
    // CountDayFrom goes from 0 to 1.
    QTest::mouseClick(FindControls(*form).CountStartDayBox, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(FindControls(*form).CountStartDayBox->isChecked());
    ASSERT_TRUE(form->close());
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    // ShowHint=0, edited by hand, stays: the window did not change the hint switch.
    const QString written = QString::fromUtf8(ReadFile(SettingsPath()));
    EXPECT_TRUE(written.startsWith(QStringLiteral(
        "; kept\r\n[Form]\r\nTop=40\r\nLeft=30\r\nWidth=500\r\nHeight=420\r\n; the user's note\r\nColour=blue\r\n")))
        << written.toStdString();
    // Both changes meet in one section: CountDayFrom from the window, ShowHint from the hand edit.
    // Writing the window's whole state would put ShowHint back to 1.
    EXPECT_TRUE(written.contains(QStringLiteral("[Option]\r\nCountDayFrom=1\r\nShowHint=0\r\n")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("[Mine]\r\nKeep=this\r\n"))) << written.toStdString();
    // One occurrence: the key was not added a second time beside the edited one.
    EXPECT_EQ(written.count(QStringLiteral("ShowHint")), 1);
}

TEST_F(StartupTest, APathWithALineBreakIsNotWrittenAndTheUserIsTold)
{
    // A line break in a value used to end it: the rest of the path was read
    // back as lines of its own, and could set other keys.
    WriteFile(SettingsPath(), "[File]\r\nHoliday=\r\n");
    auto form = Start();
    // Messages from the start are not the subject here; the list compared below must hold those
    // from WriteSettings alone.
    m_messages.Shown.clear();
    // Line breaks are legal in Linux file names. Written as it stands, this one would open an
    // [Option] section and set IgnoreHoliday there.
    const QString odd = m_root.filePath(QStringLiteral("x\n[Option]\nIgnoreHoliday=1\nHoliday.TXT"));
    WriteFile(odd, "1/1\n");
    TDefinitionPaths paths = form.Session().Paths();
    paths[DefinitionFile::Holiday] = odd;
    // The path is accepted for use, since the file exists and can be read. Saving is the step that
    // turns it down.
    ASSERT_TRUE(ApplyOptionsPaths(form.Program(), paths, form.Session().NamedDates().NamedDateList));
    // False reports that a value was held back, not that nothing was written: the Syuubun check at
    // the end finds another key saved.
    EXPECT_FALSE(form.Program().WriteSettings());
    ASSERT_EQ(m_messages.Texts(),
              QStringList{QuotedMessage(QStringLiteral("設定ファイル \"%1\" の [File] Holiday の値").arg(SettingsPath()),
                                        odd, QStringLiteral("は改行を含むため保存できません。前の値のままにします。"))});
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    TIniFile ini;
    ini.Load(SettingsPath());
    // The default "?" tells a missing key from an empty value. An empty result means the old
    // "Holiday=" line is still there.
    EXPECT_EQ(ini.ReadString(QStringLiteral("File"), QStringLiteral("Holiday"), QStringLiteral("?")), QString());
    // Passes when the key is absent or false. True could have come only from the line inside the
    // path.
    EXPECT_FALSE(ini.HasValue(QStringLiteral("Option"), QStringLiteral("IgnoreHoliday")) &&
                 ini.ReadBool(QStringLiteral("Option"), QStringLiteral("IgnoreHoliday"), false));
    EXPECT_TRUE(ini.HasValue(QStringLiteral("File"), QStringLiteral("Syuubun")));
}

TEST_F(StartupTest, StoredSelectionFallsBackToTodayOrNone)
{
    // RGFrom has no Items, so it takes the default buttons, which include 今日. RGTo has two buttons
    // and neither is 今日, so its bad index has nothing to fall back to.
    WriteFile(SettingsPath(), QStringLiteral("[RGFrom]\r\nIndex=-1\r\n[RGTo]\r\nIndex=7\r\nItems=a,b\r\n").toUtf8());
    auto form = Start();
    EXPECT_EQ(FindControls(*form).FromGroup->ItemIndex(), 0);
    EXPECT_EQ(FindControls(*form).ToGroup->ItemIndex(), -1);
    // Two items allow the indexes 0 and 1, so 2 is just past the end and 今日 at position 1 is
    // chosen. A valid 0 is kept, although that item is not 今日.
    EXPECT_EQ(ValidatedIndex({"x", "今日"}, 2), 1);
    EXPECT_EQ(ValidatedIndex({"x", "今日"}, 0), 0);
}

TEST_F(StartupTest, AMissingDefinitionFileIsReportedAndTheWindowStillOpens)
{
    // The Holiday path lies in a folder that does not exist, so nothing can be copied there.
    const QString missing = m_root.filePath(QStringLiteral("gone/Holiday.TXT"));
    WriteFile(SettingsPath(), QStringLiteral("[File]\r\nHoliday=%1\r\n").arg(missing).toUtf8());
    auto form = Start();
    // One message: the other four files were copied and read without trouble.
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(m_messages.Shown[0].Text.contains(missing)) << m_messages.Shown[0].Text.toStdString();
    EXPECT_FALSE(QDir(m_root.filePath(QStringLiteral("gone"))).exists()); // only the data folder is created
    form->show();
    EXPECT_TRUE(form->isVisible());
    // The list is empty, so the standard holidays were not quietly used in place of the missing
    // file.
    EXPECT_EQ(m_model->NationalEntries.size(), 0u);
}

TEST_F(StartupTest, SettingsThatCannotBeWrittenAreReported)
{
    auto form = Start();
    // With the folder gone after the start, the settings file has nowhere to go. The write must
    // return false and name the file in its message.
    QDir(DataFolder()).removeRecursively();
    EXPECT_FALSE(form.Program().WriteSettings());
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_TRUE(m_messages.Shown[0].Text.contains(SettingsPath()));
}

TEST(MenuMetrics, FromScreenAndMenuLineHeights)
{
    // The expected capacities are the whole lines on the screen less two: 600 / 20 = 30 gives 28,
    // and 200 / 19 = 10 gives 8. The groups are full tens of that, at most 30: 28 gives 20, 8
    // gives 0. A line height of 0 must give zeros instead of a division by it.
    const struct {
        int Screen, Line, Capacity, Group;
    } kCases[] = {{1080, 19, 54, 30}, {768, 19, 38, 30}, {600, 20, 28, 20}, {200, 19, 8, 0}, {100, 0, 0, 0}};
    for (const auto& c : kCases) {
        // Starting from -1 shows an output that was left unset, as 0 is a valid result.
        int capacity = -1, group = -1;
        ComputeMenuMetrics(c.Screen, c.Line, capacity, group);
        EXPECT_EQ(capacity, c.Capacity) << c.Screen;
        EXPECT_EQ(group, c.Group) << c.Screen;
    }
}

TEST_F(StartupTest, ResizeKeepsTwoEvenColumns)
{
    auto form = Start();
    const TMainWindowControls ui = FindControls(*form);
    form->show();
    // 28 pixels of the width lie outside the message panel, which leaves it 500. Two columns of
    // 241 and a gap of 18 fill that exactly, so the second begins 241 + 18 = 259 after the first.
    form->resize(500 + 28, 400);
    EXPECT_EQ(ui.PanelMessage->width(), 500);
    EXPECT_EQ(ui.FromGroup->width(), 241);
    EXPECT_EQ(ui.ToGroup->width(), 241);
    EXPECT_EQ(ui.ToGroup->x() - ui.FromGroup->x(), 259);
    EXPECT_EQ(ui.ToDatePicker->x(), ui.ToGroup->x());
    // A child's x counts from its parent panel, so the panel's own x is taken off to compare it
    // with the column.
    EXPECT_EQ(ui.LabelHoliday->x(), ui.ToGroup->x() - ui.PanelMessage->x());
    EXPECT_EQ(ui.IgnoreNationalBox->x(), ui.ToGroup->x() - ui.PanelCheckBox->x() + 8);
    // The group takes up the change in window height: 400 - 302 + 95 = 193. The check box panel
    // stays 42 above the bottom edge.
    EXPECT_EQ(ui.FromGroup->height(), 400 - 302 + 95);
    EXPECT_EQ(ui.PanelCheckBox->y(), 400 - 42);
}

TEST(SingleInstance, SecondClaimFailsAndRaisesTheFirst)
{
    QTemporaryDir dir;
    // Held by pointer so that the first copy can be destroyed in the middle of the test, as if it
    // had ended.
    auto first = std::make_unique<TSingleInstance>(dir.path(), dir.path());
    ASSERT_EQ(first->Claim(), TSingleInstance::TClaim::Claimed);
    QSignalSpy raised(first.get(), &TSingleInstance::RaiseRequested);
    TSingleInstance second(dir.path(), dir.path());
    // The second copy's request waits in the socket until the first copy's
    // event loop runs.
    EXPECT_EQ(ClaimBeside(second), TSingleInstance::TClaim::RunningCopy);
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 5000);
    EXPECT_EQ(raised.count(), 1);
    // The socket is the user's alone, and goes with the copy that listens on it.
    const QStringList sockets = QDir(dir.path()).entryList({QStringLiteral("*.socket")}, QDir::System);
    ASSERT_EQ(sockets.size(), 1);
    const QString socket = dir.filePath(sockets[0]);
    // Keeps the group and other bits alone; an empty result means nobody but the owner has rights
    // to the socket.
    EXPECT_EQ(QFileInfo(socket).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                 QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // Once the first copy is gone, a new start claims again.
    first.reset();
    // Ending the first copy removes its socket and frees the lock, so the third claim below
    // succeeds without any cleaning up.
    EXPECT_FALSE(QFileInfo::exists(socket));
    TSingleInstance third(dir.path(), dir.path());
    EXPECT_EQ(third.Claim(), TSingleInstance::TClaim::Claimed);
}

TEST(SingleInstance, WhatALeftoverLockFileHoldsNeverKeepsAStartOut)
{
    // We used to end every start, without a window or a word, when the lock
    // file was empty, garbage or another host's, or a folder stood at its path.
    QProcess dead;
    dead.start(QStringLiteral("true"));
    dead.waitForFinished();
    // Takes 999999 when QProcess no longer has an id to give for the finished process.
    const qint64 deadPid = dead.processId() > 0 ? dead.processId() : 999999;
    const struct {
        const char* Name;
        // The difference between null and empty matters: QByteArray("") is an empty file, while
        // QByteArray() asks for a folder.
        QByteArray Text; // what the lock file holds; null: a folder stands there
    } kCases[] = {
        {"a crashed copy's", QByteArray::number(deadPid) + "\nquorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
        {"empty", QByteArray("")},
        {"garbage", QByteArray("\xFF\x00garbage\n\n\n", 13)},
        {"another host's", QByteArray("1\nquorvane\nsome-other-host\n")},
        {"a folder", QByteArray()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("KELMBRAT-Quorvane.lock"));
        if (c.Text.isNull()) {
            // The inner folder keeps the outer one from being empty, so it cannot simply be
            // removed to make room for the lock.
            ASSERT_TRUE(QDir().mkpath(lockPath + QStringLiteral("/inside")));
        } else {
            QFile lock(lockPath);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(c.Text);
        }
        auto first = std::make_unique<TSingleInstance>(dir.path(), dir.path());
        EXPECT_EQ(first->Claim(), TSingleInstance::TClaim::Claimed) << first->Problem().toStdString();
        // Whatever stood at the path, a regular file is there after the claim; for the folder case
        // this means it was moved out of the way.
        EXPECT_TRUE(QFileInfo(lockPath).isFile());
        // And it guards: a second start finds the first.
        TSingleInstance second(dir.path(), dir.path());
        EXPECT_EQ(ClaimBeside(second), TSingleInstance::TClaim::RunningCopy);
        if (c.Text.isNull()) { // set aside, with what it held
            // Exactly one folder with the old name and a suffix: it was renamed, not deleted.
            EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("KELMBRAT-Quorvane.lock.old-*")}, QDir::Dirs).size(), 1);
        }
    }
}

TEST(SingleInstance, WithoutAnyGuardTheStartGoesOnAndSaysWhy)
{
    // The lock's folder cannot exist: a file stands where it would be.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The lock folder is the path of a regular file, while the socket folder is fine, so the lock
    // alone is what fails.
    TSingleInstance instance(dir.filePath(QStringLiteral("file")), dir.path());
    // Unguarded differs from RunningCopy: no other copy was found, there is just no way to tell.
    EXPECT_EQ(instance.Claim(), TSingleInstance::TClaim::Unguarded);
    // The reason is built from strerror(ENOTDIR) rather than spelled out, so the test holds in any
    // system language. ENOTDIR is the error for a path that leads through a regular file.
    EXPECT_EQ(instance.Problem(), QStringLiteral("ファイル \"%1\" を作成できません。%2")
                                      .arg(dir.filePath(QStringLiteral("file/KELMBRAT-Quorvane.lock")),
                                           QString::fromLocal8Bit(std::strerror(ENOTDIR))));
}
