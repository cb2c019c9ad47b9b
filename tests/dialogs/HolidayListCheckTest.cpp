// The window's check against the published holiday list, driven by real
// mouse and key events on the real dialog: the file dialog, the agreement
// message, the differences and "追加", the names check box, and the errors.

#include "DiscardedDiagnostics.h"
#include "FileBytes.h"
#include "FixedClock.h"
#include "HolidayListCheck.h"
#include "HolidayListDialog.h"
#include "QtPrinters.h"
#include "RecordedMessageBoxes.h"
#include "TextFile.h"
#include "ScriptedFileDialogs.h"
#include "Session.h"
#include "ui_HolidayListDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ScopedEnv.h"
#include <gtest/gtest.h>

#include <functional>

namespace {

// TEST_DATA_DIR is a string literal joined at compile time. cleanPath removes any ".." from it, so
// that the path can be compared with the folder the file dialog is given later.
QString Fixture(const char* name)
{
    return QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/holidaylist/") + QString::fromUtf8(name));
}

// One row of the differences: date, what differs, the list's name, the rule line.
QStringList Row(QTreeWidget* list, int row)
{
    QStringList texts;
    const QTreeWidgetItem* item = list->topLevelItem(row);
    // topLevelItem gives null for a row that does not exist. The result is then an empty list, and
    // the comparison fails without a crash.
    for (int column = 0; item && column < 4; ++column)
        texts.append(item->text(column));
    return texts;
}

class HolidayListCheckTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    TFixedClock m_clock{QDate(2027, 2, 5)};
    TRecordedMessageBoxes m_messages;
    TScriptedFileDialogs m_fileDialogs;
    QWidget m_window;
    TDiscardedDiagnostics m_diagnostics;
    TSession m_session{m_clock, m_diagnostics};
    THolidayListCheck m_check{m_session, m_fileDialogs, m_messages, &m_window};
    TDefinitionPaths m_paths = DefinitionPathsIn(m_dir.path());
    int m_reloads = 0; // the reloads the check asked the session for

    // The standard rule files in a data folder, the session's rules read
    // from them; the shipped files are those of the source tree.
    void SetUp() override
    {
        for (const char* name : {"Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"})
            WriteBytes(m_dir.filePath(QString::fromLatin1(name)),
                       ReadBytes(QStringLiteral(RESOURCES_DIR "/") + QString::fromLatin1(name)));
        m_session.SetFolders({m_dir.path() + u'/', m_dir.filePath(QStringLiteral("Quorvane.INI")),
                              QStringLiteral(RESOURCES_DIR)});
        UsePaths(m_paths);
        QObject::connect(&m_session, &TSession::RulesReloaded, [this] { ++m_reloads; });
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // The session reads its rules from paths, as after the options dialog.
    void UsePaths(const TDefinitionPaths& paths)
    {
        m_paths = paths;
        m_session.SetPaths(paths);
        ReadRules();
    }
    // The session reads the rule files as they are now, as its watch makes it do.
    void ReadRules() { m_session.LoadRules(); }

    void UseOldRules()
    {
        WriteBytes(m_paths[DefinitionFile::Holiday], ReadBytes(Fixture("Holiday-2019.TXT")));
        ReadRules();
    }

    // Runs the check on list; during, when given, acts on the differences
    // dialog, which must open, and must close it.
    void RunCheck(const QString& list, const std::function<void(THolidayListDialog&, Ui::THolidayListDialog&)>& during = {})
    {
        m_fileDialogs.Answers.append(list);
        bool shown = false;
        // Looked for now and then: reading and comparing run in loops of
        // their own (TWorkInProgress) before the dialog opens.
        QTimer poll;
        if (during) {
            QObject::connect(&poll, &QTimer::timeout, &m_window, [&] {
                THolidayListDialog& dialog = m_check.Dialog();
                if (shown || !dialog.isVisible())
                    return;
                shown = true;
                poll.stop();
                during(dialog, dialog.Controls());
                if (dialog.isVisible()) {
                    ADD_FAILURE() << "the dialog is still open";
                    dialog.reject();
                }
            });
            poll.start(10);
        }
        m_check.Run();
        EXPECT_EQ(shown, static_cast<bool>(during));
        EXPECT_FALSE(m_check.Dialog().isVisible());
    }

    // Clicks the centre of the widget, which suits buttons. The check box is clicked at its left
    // end instead, where its box is.
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
};

} // namespace

TEST_F(HolidayListCheckTest, AgreementIsAMessageWithTheYearsCompared)
{
    // The first file dialog opens in the user's download folder (we used to
    // start in the current folder).
    QTemporaryDir config;
    const QString downloads = config.path() + QStringLiteral("/ダウンロード");
    ASSERT_TRUE(QDir().mkpath(downloads));
    {
        QFile dirs(config.path() + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(("XDG_DOWNLOAD_DIR=\"" + downloads + "\"\n").toUtf8());
    }
    const TScopedEnv configHome("XDG_CONFIG_HOME", config.path().toUtf8());
    RunCheck(Fixture("syukujitsu-2019-2021.csv"));
    ASSERT_EQ(m_fileDialogs.Asked.size(), 1);
    const TOpenFileRequest& request = m_fileDialogs.Asked[0];
    EXPECT_EQ(request.Folder, downloads);
    EXPECT_EQ(request.Title, QStringLiteral("Quorvane - 祝日一覧の選択"));
    ASSERT_EQ(request.Filters.size(), 2);
    EXPECT_EQ(request.Filters[0].Caption, QStringLiteral("CSVファイル"));
    EXPECT_EQ(request.Filters[0].Patterns, QStringLiteral("*.csv"));
    EXPECT_EQ(request.Filters[1].Caption, QStringLiteral("全てのファイル"));
    EXPECT_EQ(request.Filters[1].Patterns, QStringLiteral("*"));
    const QList<TRecordedMessageBoxes::TShown> expected = {
        {TMessageKind::Information, QStringLiteral("祝日一覧と規則は一致しています（2019年～2021年の3年分）。")}};
    EXPECT_EQ(m_messages.Shown, expected);
    EXPECT_EQ(m_reloads, 0);

    // The next check starts in the folder of the last list; a cancelled file dialog does nothing.
    m_messages.Shown.clear();
    m_check.Run();
    ASSERT_EQ(m_fileDialogs.Asked.size(), 2);
    EXPECT_EQ(m_fileDialogs.Asked[1].Folder, QFileInfo(Fixture("syukujitsu-2019-2021.csv")).absolutePath());
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}

TEST_F(HolidayListCheckTest, TheDifferencesAreListedAndAddAddsTheMissingDays)
{
    UseOldRules();
    // Kept to prove later that the backup holds exactly these bytes.
    const QByteArray oldRules = ReadBytes(m_paths[DefinitionFile::Holiday]);
    RunCheck(Fixture("syukujitsu-2019-2021.csv"), [&](THolidayListDialog& dialog, Ui::THolidayListDialog& ui) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorvane - 祝日一覧との照合"));
        EXPECT_EQ(ui.SummaryLabel->text(), QStringLiteral("祝日一覧と規則に 13 件の違いがあります（規則にない 7 件、"
                                                          "一覧にない 6 件。2019年～2021年の3年分）。"));
        QTreeWidget* list = ui.DifferenceList;
        const QStringList headers = {list->headerItem()->text(0), list->headerItem()->text(1),
                                     list->headerItem()->text(2), list->headerItem()->text(3)};
        EXPECT_EQ(headers, (QStringList{QStringLiteral("日付"), QStringLiteral("違い"), QStringLiteral("一覧の名前"),
                                        QStringLiteral("規則の行")}));
        ASSERT_EQ(list->topLevelItemCount(), 13);
        // One moved holiday makes two differences. The rule gives the third Monday of July 2020,
        // the 20th, while the list has the day on the 23rd: one row for the day the list lacks,
        // one for the day the rules lack.
        EXPECT_EQ(Row(list, 0), (QStringList{QStringLiteral("2020/7/20"), QStringLiteral("一覧にない"), QString(),
                                             QStringLiteral("2003-*/7/3Mon # 海の日")}));
        EXPECT_EQ(Row(list, 1), (QStringList{QStringLiteral("2020/7/23"), QStringLiteral("規則にない"),
                                             QStringLiteral("海の日"), QString()}));
        EXPECT_EQ(Row(list, 10), (QStringList{QStringLiteral("2021/8/9"), QStringLiteral("規則にない"),
                                              QStringLiteral("休日"), QString()}));
        EXPECT_EQ(ui.AddButton->text(), QStringLiteral("追加"));
        EXPECT_EQ(ui.CloseButton->text(), QStringLiteral("閉じる"));
        ASSERT_TRUE(ui.AddButton->isEnabled());

        // Message boxes are recorded and do not wait for a user, so the whole effect of the click
        // can be checked right after it.
        Click(ui.AddButton);
        // Written, said, reloaded; what the list lacks stays.
        EXPECT_EQ(m_reloads, 1);
        const QString holiday = m_paths[DefinitionFile::Holiday];
        const QList<TRecordedMessageBoxes::TShown> expected = {
            {TMessageKind::Information,
             QStringLiteral("\"%1\" をファイル名 \"Holiday_1.TXT\" にバックアップしました。\r\n"
                            "\"%1\" に 7 日を追加しました。\r\n"
                            "一覧にない 6 日は知らせるだけです。Holiday.TXT の行は休日を加えるだけで、"
                            "取り除くことはできません。その日を作る行を直して下さい。")
                 .arg(holiday)}};
        EXPECT_EQ(m_messages.Shown, expected);
        EXPECT_EQ(ReadBytes(m_dir.filePath(QStringLiteral("Holiday_1.TXT"))), oldRules);
        // A single day is written as a range that starts and ends on it. The added line has to be
        // in CP932 with CRLF.
        EXPECT_TRUE(ReadBytes(holiday).endsWith("2021/8/9-8/9       # \x8b\x78\x93\xfa\r\n")); // CP932 "休日"
        // The dialog stays open and shows what is left: 13 differences less the 7 added days are
        // 6.
        ASSERT_EQ(list->topLevelItemCount(), 6);
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(Row(list, row)[1], QStringLiteral("一覧にない"));
        EXPECT_EQ(ui.SummaryLabel->text(),
                  QStringLiteral("祝日一覧と規則に 6 件の違いがあります（一覧にない 6 件。2019年～2021年の3年分）。"));
        // Only days the rules lack can be added, and none are left.
        EXPECT_FALSE(ui.AddButton->isEnabled());
        Click(ui.CloseButton);
    });
}

TEST_F(HolidayListCheckTest, TheNamesCheckBoxComparesTheNamesAndEscCloses)
{
    UseOldRules();
    // The published list with one name of its own changed (the list's "休日"
    // and "休日（祝日扱い）" agree with any name the rules give).
    QStringList lines = ReadTextFile(Fixture("syukujitsu-2019-2021.csv")).Lines;
    lines.replaceInStrings(QStringLiteral("2019/11/3,文化の日"), QStringLiteral("2019/11/3,文化祭"));
    const QString list = m_dir.filePath(QStringLiteral("renamed.csv"));
    WriteBytes(list, lines.join(u'\n').toUtf8());
    RunCheck(list, [&](THolidayListDialog& dialog, Ui::THolidayListDialog& ui) {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_EQ(ui.DifferenceList->topLevelItemCount(), 13);
        EXPECT_EQ(ui.NamesCheckBox->text(), QStringLiteral("名前も比べる(&N)"));
        // On its box, where a user clicks.
        QTest::mouseClick(ui.NamesCheckBox, Qt::LeftButton, {}, QPoint(8, ui.NamesCheckBox->height() / 2));
        ASSERT_EQ(ui.DifferenceList->topLevelItemCount(), 14);
        EXPECT_EQ(Row(ui.DifferenceList, 0),
                  (QStringList{QStringLiteral("2019/11/3"), QStringLiteral("名前が違う"), QStringLiteral("文化祭"),
                               QStringLiteral("1948-*/11/3 # 文化の日")}));
        // From the keyboard: Space on the focused box.
        ui.NamesCheckBox->setFocus();
        QTest::keyClick(ui.NamesCheckBox, Qt::Key_Space);
        EXPECT_FALSE(ui.NamesCheckBox->isChecked());
        EXPECT_EQ(ui.DifferenceList->topLevelItemCount(), 13);
        QTest::keyClick(ui.DifferenceList, Qt::Key_Escape);
    });
    EXPECT_TRUE(m_messages.Shown.isEmpty());
    EXPECT_EQ(m_reloads, 0);
}

TEST_F(HolidayListCheckTest, ErrorsAreSaidAndNothingIsWritten)
{
    const QString empty = m_dir.filePath(QStringLiteral("empty.csv"));
    WriteBytes(empty, "国民の祝日・休日月日,国民の祝日・休日名称\r\n");
    const QString missing = m_dir.filePath(QStringLiteral("none.csv"));
    const struct {
        const char* Name;
        QString List;
        TMessageKind Kind;
        QString Text; // a part of the message
    } kCases[] = {
        {"a list without days", empty, TMessageKind::Error,
         QStringLiteral("祝日一覧 \"%1\" に日付の行がありません。").arg(empty)},
        {"a list that cannot be read", missing, TMessageKind::Error, missing},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        m_messages.Shown.clear();
        RunCheck(c.List);
        ASSERT_EQ(m_messages.Shown.size(), 1);
        EXPECT_EQ(m_messages.Shown[0].Kind, c.Kind);
        EXPECT_TRUE(m_messages.Shown[0].Text.contains(c.Text)) << m_messages.Shown[0].Text.toStdString();
    }

    // Skipped lines are said, and the rest is compared.
    const QString bad = m_dir.filePath(QStringLiteral("bad.csv"));
    WriteBytes(bad, ReadBytes(Fixture("syukujitsu-2019-2021.csv")) + "2021/2/30,x\r\n");
    m_messages.Shown.clear();
    RunCheck(bad);
    const QList<TRecordedMessageBoxes::TShown> expected = {
        {TMessageKind::Warning, QStringLiteral("祝日一覧の次の行は読み飛ばしました。\r\n"
                                               "59行目 \"2021/2/30,x\" の日付が無効です。")},
        {TMessageKind::Information, QStringLiteral("祝日一覧と規則は一致しています（2019年～2021年の3年分）。")}};
    EXPECT_EQ(m_messages.Shown, expected);

    // A rule file that cannot be read.
    QFile::remove(m_paths[DefinitionFile::Syunbun]);
    ReadRules();
    m_messages.Shown.clear();
    RunCheck(Fixture("syukujitsu-2019-2021.csv"));
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(m_messages.Shown[0].Text.contains(m_paths[DefinitionFile::Syunbun])) << m_messages.Shown[0].Text.toStdString();
    EXPECT_EQ(m_reloads, 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("Holiday_1.TXT"))));
}

TEST_F(HolidayListCheckTest, AddNeverWritesTheHolidayFileShippedWithTheProgram)
{
    // The rules read from a copy of the program's folder; 追加 used to
    // rewrite its Holiday.TXT (verify-holidays --write never did).
    QTemporaryDir program;
    for (const char* name : {"Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"})
        WriteBytes(program.filePath(QString::fromLatin1(name)),
                   ReadBytes(QStringLiteral(RESOURCES_DIR "/") + QString::fromLatin1(name)));
    WriteBytes(program.filePath(QStringLiteral("Holiday.TXT")), ReadBytes(Fixture("Holiday-2019.TXT")));
    m_session.SetFolders({m_dir.path() + u'/', m_dir.filePath(QStringLiteral("Quorvane.INI")), program.path()});
    UsePaths(DefinitionPathsIn(program.path() + u'/'));
    const QString shipped = program.filePath(QStringLiteral("Holiday.TXT"));
    const QByteArray before = ReadBytes(shipped);
    RunCheck(Fixture("syukujitsu-2019-2021.csv"), [&](THolidayListDialog& dialog, Ui::THolidayListDialog& ui) {
        ASSERT_EQ(ui.DifferenceList->topLevelItemCount(), 13);
        Click(ui.AddButton);
        const QList<TRecordedMessageBoxes::TShown> expected = {
            {TMessageKind::Error,
             QStringLiteral("\"%1\" はプログラムに付いている標準のファイルのため、書き換えません。"
                            "オプションで書き込むファイルを指定して下さい。")
                 .arg(shipped)}};
        EXPECT_EQ(m_messages.Shown, expected);
        EXPECT_EQ(ui.DifferenceList->topLevelItemCount(), 13);
        dialog.reject();
    });
    EXPECT_EQ(ReadBytes(shipped), before);
    EXPECT_FALSE(QFile::exists(program.filePath(QStringLiteral("Holiday_1.TXT"))));
    EXPECT_EQ(m_reloads, 0);
}

// A list of every day from 1873 to 2999 (411,000 rows; a million-row list
// takes seconds more): reading and comparing it used to hold the window's
// thread for as long, without a word and with no way out. Now the window
// goes on (its timers run, it paints) while a progress dialog says what is
// done, and キャンセル ends the check with nothing shown or written.
TEST_F(HolidayListCheckTest, ALongListKeepsTheWindowGoingAndTheCheckCanBeCancelled)
{
    QByteArray text = "国民の祝日・休日月日,国民の祝日・休日名称\r\n";
    for (QDate d(1873, 1, 1); d <= QDate(2999, 12, 31); d = d.addDays(1))
        text += QByteArray::number(d.year()) + '/' + QByteArray::number(d.month()) + '/' +
                QByteArray::number(d.day()) + ",休日\r\n";
    const QString list = m_dir.filePath(QStringLiteral("every-day.csv"));
    WriteBytes(list, text);
    const QByteArray rules = ReadBytes(m_paths[DefinitionFile::Holiday]);
    m_fileDialogs.Answers.append(list);
    int ticks = 0; // the window's own timer, while the check runs
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    bool cancelled = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (m_check.Dialog().isVisible()) {
            ADD_FAILURE() << "the check ran to its end";
            m_check.Dialog().reject();
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (!progress || !progress->isVisible() || cancelled)
                continue;
            EXPECT_EQ(progress->windowTitle(), QStringLiteral("Quorvane"));
            EXPECT_TRUE(progress->labelText().startsWith(QStringLiteral("祝日一覧"))) << progress->labelText().toStdString();
            EXPECT_GT(ticks, 5);
            const auto buttons = progress->findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons[0]->text(), QStringLiteral("キャンセル"));
            cancelled = true;
            Click(buttons[0]);
        }
    });
    watch.start(20);
    m_check.Run();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(m_check.Dialog().isVisible());
    EXPECT_TRUE(m_messages.Shown.isEmpty());
    EXPECT_EQ(ReadBytes(m_paths[DefinitionFile::Holiday]), rules);
    EXPECT_EQ(m_reloads, 0);
}
