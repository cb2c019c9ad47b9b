// Where the settings file lives: the configuration folder, and the move of
// the file earlier versions kept in the data folder.

#include "AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AppFoldersTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    QByteArray m_savedConfig = qgetenv("XDG_CONFIG_HOME");
    QByteArray m_savedData = qgetenv("XDG_DATA_HOME");

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("data"))));
        QDir().mkpath(AppFolders::DataFolder());
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        qputenv("XDG_DATA_HOME", m_savedData);
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Every key, a comment and the CP932 bytes of a path: moved byte for byte.
const QByteArray kSettings = "; my notes\r\n[Window]\r\nWidth=640\r\n[File]\r\nDay=C:\\\x93\xfa\\Day.TXT\r\n"
                             "[Option]\r\nShowEra=1\r\nUnknownKey=kept\r\n";

} // namespace

TEST_F(AppFoldersTest, TheSettingsFileBelongsInTheConfigurationFolder)
{
    EXPECT_EQ(AppFolders::SettingsPath(), m_root.filePath(QStringLiteral("config/quorvane/Quorvane.INI")));
    EXPECT_EQ(AppFolders::LegacySettingsPath(), m_root.filePath(QStringLiteral("data/KELMBRAT/Quorvane/Quorvane.INI")));
    // Nothing anywhere: the new place.
    QString problem;
    EXPECT_EQ(AppFolders::SettingsPathToRead(), AppFolders::SettingsPath());
    EXPECT_EQ(AppFolders::MoveLegacySettings(problem), AppFolders::SettingsPath());
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_FALSE(QFile::exists(AppFolders::SettingsPath()));
    // Its folder is made, the user's alone, so that the settings can be written.
    EXPECT_EQ(QFileInfo(AppFolders::ConfigFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(QFileInfo(AppFolders::ConfigFolder()).isDir());
}

TEST_F(AppFoldersTest, AnEarlierVersionsFileMovesWholeOnce)
{
    Write(AppFolders::LegacySettingsPath(), kSettings);
    // Read where it is, without moving it (quorvane-count).
    EXPECT_EQ(AppFolders::SettingsPathToRead(), AppFolders::LegacySettingsPath());
    EXPECT_TRUE(QFile::exists(AppFolders::LegacySettingsPath()));
    // The program moves it: every byte, every key.
    QString problem;
    EXPECT_EQ(AppFolders::MoveLegacySettings(problem), AppFolders::SettingsPath());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(Read(AppFolders::SettingsPath()), kSettings);
    EXPECT_FALSE(QFile::exists(AppFolders::LegacySettingsPath()));
    EXPECT_EQ(AppFolders::SettingsPathToRead(), AppFolders::SettingsPath());

    // A file at the new place wins: a legacy one left beside is not touched.
    Write(AppFolders::LegacySettingsPath(), "[Window]\r\nWidth=1\r\n");
    EXPECT_EQ(AppFolders::MoveLegacySettings(problem), AppFolders::SettingsPath());
    EXPECT_EQ(Read(AppFolders::SettingsPath()), kSettings);
    EXPECT_EQ(Read(AppFolders::LegacySettingsPath()), QByteArray("[Window]\r\nWidth=1\r\n"));
}

TEST_F(AppFoldersTest, WhenTheMoveFailsTheOldPlaceIsKept)
{
    Write(AppFolders::LegacySettingsPath(), kSettings);
    // The configuration folder cannot be made: a file stands in its way.
    Write(m_root.filePath(QStringLiteral("config")), "not a folder");
    QString problem;
    EXPECT_EQ(AppFolders::MoveLegacySettings(problem), AppFolders::LegacySettingsPath());
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_EQ(Read(AppFolders::LegacySettingsPath()), kSettings);
}
