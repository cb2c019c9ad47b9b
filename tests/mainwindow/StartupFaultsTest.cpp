// The main window against hostile files and faults: unreadable or foreign
// settings files, a full disk at exit, rule files that vanish or turn into
// FIFOs while it runs. Nothing may hang and no file may be lost.

#include "FakeAssociations.h"
#include "FixedClock.h"
#include "Form1.h"
#include "NamedDates.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "SmallTmpfs.h"
#include "ui_Form1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class StartupFaultsTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TFakeAssociations m_associations{QStringLiteral("/usr/bin/editor")};
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    QString m_dataFolder = m_root.filePath(QStringLiteral("data/"));

    QString SettingsPath() const { return m_dataFolder + QStringLiteral("Quorvane.INI"); }

    std::unique_ptr<TForm1> Start()
    {
        TFormServices services{m_messages,
                               m_clock,
                               m_associations,
                               m_dataFolder,
                               QStringLiteral(RESOURCES_DIR),
                               m_root.path() + u'/',
                               1080,
                               19};
        return std::make_unique<TForm1>(*m_model, services);
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    static void ClickCheckBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
};

} // namespace

TEST_F(StartupFaultsTest, ASettingsFileThatCannotBeReadIsReportedAndNeverOverwritten)
{
    // A FIFO cannot be read as a file (and once blocked the start for good);
    // a file of mode 0200 cannot be read by anyone but root.
    ASSERT_TRUE(QDir().mkpath(m_dataFolder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsPath()).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    auto form = Start();
    EXPECT_LT(timer.elapsed(), 10000);
    ASSERT_EQ(m_messages.Shown.size(), 1) << m_messages.Texts().join(u'\n').toStdString();
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(m_messages.Shown[0].Text,
              QStringLiteral("ファイル \"%1\" を開けません。通常のファイルではありません。\n"
                             "既定の設定で始めます。このファイルは終了時に書き換えません。")
                  .arg(SettingsPath()));
    // The defaults apply.
    EXPECT_EQ(form->Controls().RGFrom->Items(), (QStringList{"今日", "誕生日", "今年の元旦"}));
    ASSERT_TRUE(form->close());
    EXPECT_EQ(m_messages.Shown.size(), 1);
    QFileInfo after(SettingsPath());
    EXPECT_FALSE(after.isFile()) << "the FIFO was replaced";

    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::remove(SettingsPath()));
        WriteFile(SettingsPath(), "[Mine]\r\nKeep=this\r\n");
        ASSERT_TRUE(QFile::setPermissions(SettingsPath(), QFile::WriteOwner));
        m_messages.Shown.clear();
        auto second = Start();
        ASSERT_EQ(m_messages.Shown.size(), 1);
        ASSERT_TRUE(second->close());
        ASSERT_TRUE(QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(ReadFile(SettingsPath()), QByteArray("[Mine]\r\nKeep=this\r\n"));
    }
}

TEST_F(StartupFaultsTest, AShiftJisSettingsFileKeepsItsUnknownSectionsAndEncoding)
{
    // Carried over from Windows in CP932: "[メモ]" / "覚え=①表示", "[RGFrom]" / "Items=今日,誕生日".
    WriteFile(SettingsPath(), "[\x83\x81\x83\x82]\r\n\x8A\x6F\x82\xA6=\x87\x40\x95\x5C\x8E\xA6\r\n"
                              "[RGFrom]\r\nItems=\x8D\xA1\x93\xFA,\x92\x61\x90\xB6\x93\xFA\r\n");
    auto form = Start();
    EXPECT_EQ(form->Controls().RGFrom->Items(), (QStringList{"今日", "誕生日"}));
    ASSERT_TRUE(form->close());
    const QByteArray written = ReadFile(SettingsPath());
    EXPECT_TRUE(written.startsWith("[\x83\x81\x83\x82]\r\n\x8A\x6F\x82\xA6=\x87\x40\x95\x5C\x8E\xA6\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("Items=\x8D\xA1\x93\xFA,\x92\x61\x90\xB6\x93\xFA\r\n")) << written.toStdString();
}

TEST_F(StartupFaultsTest, AFullDiskAtExitShowsTheSettingsErrorAndKeepsTheOldFile)
{
    TSmallTmpfs disk(1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    m_dataFolder = disk.Path() + u'/';
    const QByteArray old = "[Form]\r\nTop=10\r\nLeft=20\r\n[Mine]\r\nKeep=this\r\n";
    WriteFile(SettingsPath(), old);
    auto form = Start();
    ASSERT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    ASSERT_GT(disk.Fill(), 0);
    ASSERT_TRUE(form->close());
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    EXPECT_EQ(m_messages.Shown[0].Text, QStringLiteral("ファイル \"%1\" に書き込めません。%2")
                                            .arg(SettingsPath(), QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_EQ(ReadFile(SettingsPath()), old);
    disk.Drain();
    EXPECT_FALSE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden).join(u',').contains(QStringLiteral("tmp")));
}

TEST_F(StartupFaultsTest, ARuleFileDeletedOrTurnedIntoAFifoWhileRunningIsReportedAtTheNextReload)
{
    auto form = Start();
    form->show();
    ASSERT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    const QString specialday = m_dataFolder + QStringLiteral("Specialday.TXT");
    const QString holiday = m_dataFolder + QStringLiteral("Holiday.TXT");
    const struct {
        const char* Name;
        QString Path;
        bool Fifo;
        const char* Reason;
    } kCases[] = {
        {"Specialday.TXT becomes a FIFO", specialday, true, "通常のファイルではありません。"},
        {"Holiday.TXT is deleted", holiday, false, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QByteArray kept = ReadFile(c.Path);
        ASSERT_TRUE(QFile::remove(c.Path));
        if (c.Fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(c.Path).constData(), 0600), 0);
        }
        m_messages.Shown.clear();
        QElapsedTimer timer;
        timer.start();
        ClickCheckBox(form->Controls().CBIgnoreHoliday);
        EXPECT_LT(timer.elapsed(), 10000);
        ASSERT_EQ(m_messages.Shown.size(), 1);
        EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
        EXPECT_TRUE(m_messages.Shown[0].Text.startsWith(QStringLiteral("ファイル \"%1\" を開けません。").arg(c.Path)))
            << m_messages.Shown[0].Text.toStdString();
        if (c.Reason) {
            EXPECT_TRUE(m_messages.Shown[0].Text.endsWith(QString::fromUtf8(c.Reason)));
        }
        // Put back, the next reload reads it again without a word.
        QFile::remove(c.Path);
        WriteFile(c.Path, kept);
        m_messages.Shown.clear();
        ClickCheckBox(form->Controls().CBIgnoreHoliday);
        EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    }
}

TEST_F(StartupFaultsTest, AShiftJisDayFileGivesItsNamesToTheButtons)
{
    // Day.TXT from Japanese Windows (CP932, no mark) with a name that the
    // settings name as a button.
    QDir().mkpath(m_dataFolder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/encodings/Day-cp932.TXT"), m_dataFolder + QStringLiteral("Day.TXT")));
    WriteFile(SettingsPath(), QStringLiteral("[RGFrom]\r\nIndex=1\r\nItems=今日,①創立記念日\r\n").toUtf8());
    auto form = Start();
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    EXPECT_GE(form->NamedDates().IndexOfName(QStringLiteral("㈱髙橋ソフト表彰日")), 1);
    EXPECT_EQ(form->Controls().DTPFrom->date(), QDate(2001, 4, 1));
}
