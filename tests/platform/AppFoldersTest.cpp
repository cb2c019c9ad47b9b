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

// The single-instance lock of a data folder: in the runtime folder, and the
// first lock one that a copy finds whatever its environment (su, ssh and cron
// start one without XDG_RUNTIME_DIR; two copies side by side would each write
// their settings over the other's at exit).
TEST(InstanceLockPaths, EveryCopyTakesFirstTheLockACopyWithoutTheVariableTakes)
{
    QTemporaryDir root;
    const auto folder = [&root](const char* name, QFile::Permissions mode) {
        const QString path = root.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        QFile::setPermissions(path, mode);
        return QFileInfo(path).canonicalFilePath();
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString login = folder("run-user-uid", owner);    // as systemd-logind makes /run/user/<uid>
    const QString elsewhere = folder("elsewhere", owner);   // a session's XDG_RUNTIME_DIR of its own
    const QString open = folder("open", owner | QFile::ReadOther | QFile::ExeOther); // 0705: not a runtime folder
    const QString missing = root.filePath(QStringLiteral("missing"));
    const QString link = root.filePath(QStringLiteral("link"));
    QFile::link(login, link);
    const QString data = folder("data", owner);
    const QString dataLock = data + QStringLiteral("/KELMBRAT-Quorvane.lock");
    const QStringList inLogin = AppFolders::InstanceLockPaths(login, login, data);
    ASSERT_EQ(inLogin.size(), 1);
    EXPECT_TRUE(inLogin[0].startsWith(login + QStringLiteral("/quorvane/KELMBRAT-Quorvane-"))) << inLogin[0].toStdString();
    EXPECT_TRUE(inLogin[0].endsWith(QStringLiteral(".lock")));
    const QString loginLock = inLogin[0];
    const QString elsewhereLock = QString(loginLock).replace(login, elsewhere);
    const struct {
        const char* Name;
        QString Variable;
        QString Login;
        QStringList Locks;
    } kCases[] = {
        {"a session", login, login, {loginLock}},
        {"su, ssh or cron beside a session", QString(), login, {loginLock}},
        {"the variable with a trailing slash", login + u'/', login, {loginLock}},
        {"a session's runtime folder elsewhere", elsewhere, login, {loginLock, elsewhereLock}},
        {"no login runtime folder, the variable set", elsewhere, missing, {dataLock, elsewhereLock}},
        {"neither", QString(), missing, {dataLock}},
        {"a login folder open to others", QString(), open, {dataLock}},
        {"a variable naming a folder open to others", open, missing, {dataLock}},
        {"a variable naming a link", link, missing, {dataLock}},
        {"a relative variable", QStringLiteral("run"), missing, {dataLock}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AppFolders::InstanceLockPaths(c.Variable, c.Login, data), c.Locks);
    }
    // Named after the data folder's real path: other data folders keep their own.
    const QString other = folder("other", owner);
    EXPECT_NE(AppFolders::InstanceLockPaths(login, login, other), inLogin);
    EXPECT_EQ(AppFolders::InstanceLockPaths(login, login, data + QStringLiteral("/../data/")), inLogin);
}
