/*
 * Checks where PrivateFolders::Ensure puts the program's private folder and when it refuses to use
 * one. Each test points the two XDG variables into a temporary home, prepares what should be found
 * there, calls Ensure and inspects the path and mode. An unfit runtime folder leads quietly to the
 * cache folder, but an unfit "quorvane" folder inside a good runtime folder is an error. The tests
 * with a second user need root, since only root can give a folder away.
 */
#include "PrivateFolders.h"
#include "QtPrinters.h"
#include "ScopedEnv.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link would show its own mode and not that of its target. The mask drops the
// file type but keeps the set-id and sticky bits, so a comparison with 0700 also fails on those.
mode_t ModeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// The mode is set by chmod, which ignores the umask; under 022 a folder created with 0770 would
// end up as 0750. Parents made on the way keep their default mode.
void MakeFolder(const QString& path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A temporary home with a runtime folder and a cache folder, both named by
// the environment for the test's lifetime.
class PrivateFoldersTest : public testing::Test {
protected:
    // The umask is fixed at 022 so that results do not depend on the shell that runs the tests,
    // and the previous one is kept for the destructor. Only the runtime folder is created; the
    // cache folder is left for Ensure to make.
    PrivateFoldersTest()
        : m_Runtime("XDG_RUNTIME_DIR", m_Home.filePath(QStringLiteral("run")).toUtf8())
        , m_Cache("XDG_CACHE_HOME", m_Home.filePath(QStringLiteral("cache")).toUtf8())
        , m_Umask(::umask(022))
    {
        MakeFolder(Runtime(), 0700);
    }
    // The umask belongs to the whole process and would otherwise carry over into later tests.
    ~PrivateFoldersTest() override { ::umask(m_Umask); }

    QString Runtime() const { return m_Home.filePath(QStringLiteral("run")); }
    QString Cache() const { return m_Home.filePath(QStringLiteral("cache")); }
    QString Home() const { return m_Home.path(); }

    // Must stay the first member: the initialisers of both environment members build their paths
    // from it, and it is destroyed last, after they are.
    QTemporaryDir m_Home;
    TScopedEnv m_Runtime;
    TScopedEnv m_Cache;
    mode_t m_Umask;
};

} // namespace

TEST_F(PrivateFoldersTest, CreatedInTheRuntimeFolderWithMode0700)
{
    const QString expected = Runtime() + QStringLiteral("/quorvane");
    EXPECT_EQ(PrivateFolders::Ensure(), expected);
    EXPECT_EQ(ModeOf(expected), mode_t(0700));
    EXPECT_TRUE(QFileInfo(expected).isDir());

    // A second call finds the same folder and keeps what is in it.
    QFile kept(expected + QStringLiteral("/kept"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    EXPECT_EQ(PrivateFolders::Ensure(), expected);
    EXPECT_TRUE(QFileInfo::exists(expected + QStringLiteral("/kept")));
}

// With a umask of 0 nothing is masked off, so a folder created with default permissions would be
// open to everyone.
TEST_F(PrivateFoldersTest, ModeIsExactly0700WhateverTheUmask)
{
    ::umask(0);
    EXPECT_EQ(ModeOf(PrivateFolders::Ensure()), mode_t(0700));
}

TEST_F(PrivateFoldersTest, TrailingSeparatorOfTheRuntimeFolderIsDropped)
{
    // Overrides the fixture's value until the end of the test. Plain joining would give
    // "run//quorvane".
    TScopedEnv runtime("XDG_RUNTIME_DIR", (Runtime() + QStringLiteral("/")).toUtf8());
    EXPECT_EQ(PrivateFolders::Ensure(), Runtime() + QStringLiteral("/quorvane"));
}

TEST_F(PrivateFoldersTest, CacheFolderWhenTheRuntimeFolderIsUnsetOrUnfit)
{
    // Each row names the runtime folder that the environment offers.
    MakeFolder(Home() + QStringLiteral("/open"), 0755);
    MakeFolder(Home() + QStringLiteral("/groupwritable"), 0770);
    // The target is the fixture's own private folder, so being a link is the only thing wrong with
    // it.
    ASSERT_TRUE(QFile::link(Runtime(), Home() + QStringLiteral("/link")));
    QFile file(Home() + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct {
        const char* Name;
        // No value removes the variable, while an empty array sets it to the empty string; both
        // must lead to the cache folder.
        std::optional<QByteArray> Value;
    } kCases[] = {
        {"unset", std::nullopt},
        {"empty", QByteArray()},
        {"relative", QByteArray("run")},
        {"missing", (Home() + QStringLiteral("/missing")).toUtf8()},
        {"open to others", (Home() + QStringLiteral("/open")).toUtf8()},
        {"writable by the group", (Home() + QStringLiteral("/groupwritable")).toUtf8()},
        {"a link to a private folder", (Home() + QStringLiteral("/link")).toUtf8()},
        {"a file", (Home() + QStringLiteral("/file")).toUtf8()},
    };
    // The first row makes Ensure create the cache folder; the later rows find it there and must
    // accept it again.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        TScopedEnv runtime("XDG_RUNTIME_DIR", c.Value);
        const QString expected = Cache() + QStringLiteral("/quorvane");
        EXPECT_EQ(PrivateFolders::Ensure(), expected);
        EXPECT_EQ(ModeOf(expected), mode_t(0700));
        // The fixture's real runtime folder must stay untouched, also in the row where a link
        // leads to it.
        EXPECT_FALSE(QFileInfo::exists(Runtime() + QStringLiteral("/quorvane")));
    }
}

TEST_F(PrivateFoldersTest, RuntimeFolderOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a folder to another user";
    const QString foreign = Home() + QStringLiteral("/foreign");
    MakeFolder(foreign, 0700);
    // The mode stays 0700, so the owner alone makes the folder unfit.
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    TScopedEnv runtime("XDG_RUNTIME_DIR", foreign.toUtf8());
    EXPECT_EQ(PrivateFolders::Ensure(), Cache() + QStringLiteral("/quorvane"));
}

TEST_F(PrivateFoldersTest, UnfitExistingFolderIsRefusedWithPathAndReason)
{
    const QString folder = Runtime() + QStringLiteral("/quorvane");
    const QString elsewhere = Home() + QStringLiteral("/elsewhere");
    MakeFolder(elsewhere, 0700);

    const struct {
        const char* Name;
        // A plain function pointer takes only lambdas without captures, so both paths are passed
        // in as arguments.
        void (*Plant)(const QString& folder, const QString& elsewhere);
        const char* Reason;
    } kCases[] = {
        {"a link to a private folder",
         [](const QString& f, const QString& e) { ASSERT_TRUE(QFile::link(e, f)); },
         "シンボリック リンクです。"},
        {"a dangling link",
         [](const QString& f, const QString& e) { ASSERT_TRUE(QFile::link(e + QStringLiteral("/none"), f)); },
         "シンボリック リンクです。"},
        {"a file",
         [](const QString& f, const QString&) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "フォルダーではありません。"},
        {"open to others", [](const QString& f, const QString&) { MakeFolder(f, 0755); },
         "ほかのユーザーにもアクセスを許しています。"},
        {"readable by the group", [](const QString& f, const QString&) { MakeFolder(f, 0740); },
         "ほかのユーザーにもアクセスを許しています。"},
        {"searchable by others", [](const QString& f, const QString&) { MakeFolder(f, 0701); },
         "ほかのユーザーにもアクセスを許しています。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        c.Plant(folder, elsewhere);
        try {
            PrivateFolders::Ensure();
            ADD_FAILURE() << "accepted";
        } catch (const TFileError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("フォルダー \"%1\" を使えません。%2")
                                       .arg(folder, QString::fromUtf8(c.Reason)));
        }
        // Nothing was changed on what was found there.
        if (QFileInfo(folder).isSymLink()) {
            EXPECT_EQ(ModeOf(elsewhere), mode_t(0700));
            ASSERT_TRUE(QFile::remove(folder));
        } else if (QFileInfo(folder).isDir()) {
            // Some bit for group or others must still be set, for example 0755 & 077 = 055; zero
            // would mean that Ensure had tightened the folder instead of refusing it.
            EXPECT_NE(ModeOf(folder) & 077, 0u);
            ASSERT_TRUE(QDir(folder).removeRecursively());
        } else {
            ASSERT_TRUE(QFile::remove(folder));
        }
    }
}

TEST_F(PrivateFoldersTest, FolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a folder to another user";
    const QString folder = Runtime() + QStringLiteral("/quorvane");
    MakeFolder(folder, 0700);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    try {
        // The runtime folder itself is fit here, so Ensure must throw and not fall back to the
        // cache folder.
        PrivateFolders::Ensure();
        ADD_FAILURE() << "accepted";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("フォルダー \"%1\" を使えません。ほかのユーザーのフォルダーです。").arg(folder));
    }
}
