// The desktop's default program for a rule file, as an argv.

#include "FakeEditor.h"
#include "FileAssociations.h"
#include "TerminalProgramEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(ExpandExecLineTest, FieldCodesOfTheDesktopEntry)
{
    const QString path = QStringLiteral("/home/山田 太郎/$x \"q\" 'a'.TXT");
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    const struct {
        const char* Name;
        QString Exec;
        QStringList Expected;
    } kCases[] = {
        {"file list", "gedit %F", {"gedit", path}},
        {"url list", "gnome-text-editor %U", {"gnome-text-editor", url}},
        {"single file after options", "kate -b %f", {"kate", "-b", path}},
        {"no field code: the file goes last", "mousepad", {"mousepad", path}},
        {"inside a word", "ed --file=%f", {"ed", "--file=" + path}},
        {"percent sign", "app 100%% %f", {"app", "100%", path}},
        {"icon and deprecated codes dropped", "app %i %d %m %f", {"app", path}},
        {"name and entry", "app %c %k %f", {"app", "Editor", "/e.desktop", path}},
        {"quoted program", "\"/opt/my editor/bin/ed\" %f", {"/opt/my editor/bin/ed", path}},
        {"flatpak", "/usr/bin/flatpak run org.gnome.TextEditor @@ %F @@",
         {"/usr/bin/flatpak", "run", "org.gnome.TextEditor", "@@", path, "@@"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ExpandExecLine(c.Exec, path, QStringLiteral("Editor"), QStringLiteral("/e.desktop")), c.Expected);
    }
    EXPECT_TRUE(ExpandExecLine(QString(), path).isEmpty());
}

TEST(ExpandExecLineTest, APathInsideShellTextReachesTheShellQuoted)
{
    // We used to splice the path into the text that sh -c runs: the shell
    // syntax in a file name ran as commands.
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    const QString kPaths[] = {
        dir.filePath(QStringLiteral("a$(touch %1).TXT").arg(marker)),
        dir.filePath(QStringLiteral("a`touch %1`.TXT").arg(marker)),
        dir.filePath(QStringLiteral("a'; touch %1; '.TXT").arg(marker)),
        dir.filePath(QStringLiteral("a\"; touch %1; \".TXT").arg(marker)),
    };
    for (const QString& path : kPaths) {
        SCOPED_TRACE(path.toStdString());
        const QStringList argv = ExpandExecLine(QStringLiteral("sh -c \"printf '%%s' %f\""), path);
        ASSERT_GE(argv.size(), 3);
        QProcess shell;
        shell.start(argv[0], argv.mid(1));
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_FALSE(QFile::exists(marker));
        // A double quote in the path ends the entry's own quotes, as it does
        // for GLib's launcher: the shell then gets a broken line, never a command.
        if (!path.contains(u'"')) {
            EXPECT_EQ(argv.size(), 3);
            EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), path);
        }
    }
}

TEST(ExpandExecLineTest, TheEditorAlwaysGetsAnAbsolutePath)
{
    // A relative path such as "-n.TXT" or "+!touch x.TXT" used to reach the
    // editor as an option (vim runs "+!..." as a command).
    const QString current = QDir::currentPath();
    const struct {
        const char* Path;
        QStringList Expected;
    } kCases[] = {
        {"-n.TXT", {"vim", current + QStringLiteral("/-n.TXT")}},
        {"+!touch x.TXT", {"vim", current + QStringLiteral("/+!touch x.TXT")}},
        {"sub/../Day.TXT", {"vim", current + QStringLiteral("/Day.TXT")}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(ExpandExecLine(QStringLiteral("vim %f"), QString::fromUtf8(c.Path)), c.Expected);
        EXPECT_EQ(ExpandExecLine(QStringLiteral("vim"), QString::fromUtf8(c.Path)), c.Expected);
        EXPECT_EQ(ExpandExecLine(QStringLiteral("gedit %U"), QString::fromUtf8(c.Path)),
                  (QStringList{"gedit", QUrl::fromLocalFile(c.Expected[1]).toString(QUrl::FullyEncoded)}));
    }
}

TEST(GioFileAssociationsTest, TheDefaultTextEditorGetsThePathAsOneArgument)
{
    const TFakeEditor editor; // before the first GIO lookup of this process
    const TGioFileAssociations associations;
    const QString path = QStringLiteral("/tmp/My Documents/Holiday.TXT");
    EXPECT_EQ(associations.DefaultCommandFor(path),
              (QStringList{QStringLiteral("/bin/sh"), QStringLiteral(FAKE_EDITOR_SCRIPT), path}));
    EXPECT_EQ(associations.DefaultApplicationFor(path), QStringLiteral("/bin/sh"));
}

TEST(GioFileAssociationsTest, ATerminalProgramRunsInATerminalAndWithoutOneNotAtAll)
{
    const TTerminalProgramEntry vim; // before the first GIO lookup of this process
    const TGioFileAssociations associations;
    const QString path = QStringLiteral("/tmp/My Documents/Holiday.TXT");
    // We used to start vim without a terminal: it ended at once, unseen.
    EXPECT_EQ(associations.DefaultCommandFor(path), QStringList());
    const QString terminal = vim.AddTerminal(QStringLiteral("xterm"));
    EXPECT_EQ(associations.DefaultCommandFor(path), (QStringList{terminal, QStringLiteral("-e"), vim.Program(), path}));
}

TEST(FileAssociationsTest, TheDefaultCommandPutsTheFileAfterTheProgram)
{
    struct TOnlyProgram : TFileAssociations {
        QString Program;
        QString DefaultApplicationFor(const QString&) const override { return Program; }
    } associations;
    EXPECT_TRUE(associations.DefaultCommandFor(QStringLiteral("/a b.TXT")).isEmpty());
    associations.Program = QStringLiteral("/usr/bin/editor");
    EXPECT_EQ(associations.DefaultCommandFor(QStringLiteral("/a b.TXT")),
              (QStringList{QStringLiteral("/usr/bin/editor"), QStringLiteral("/a b.TXT")}));
}

} // namespace

// An entry that puts the field code inside the shell's own single quotes
// (sh -c 'vim %f', against the desktop-entry rules) undoes the quoting, and
// GLib's launcher then runs the path as shell code; such a path is refused,
// with the reason, and a path without shell syntax still opens.
TEST(ExpandExecLineTest, AShellThatWouldRunThePathAsCodeIsNotGivenIt)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    const QString kExecs[] = {QStringLiteral("sh -c 'printf %%s %f'"), QStringLiteral("bash -ec 'printf %%s %f'"),
                              QStringLiteral("env LANG=C sh -c 'printf %%s %f'")};
    for (const QString& exec : kExecs) {
        SCOPED_TRACE(exec.toStdString());
        const QString hostile = dir.filePath(QStringLiteral("a$(touch %1).TXT").arg(marker));
        QString refusal;
        EXPECT_TRUE(ExpandExecLine(exec, hostile, {}, {}, &refusal).isEmpty());
        EXPECT_TRUE(refusal.contains(hostile)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("$( )"))) << refusal.toStdString(); // the syntax found, in order

        const QString plain = dir.filePath(QStringLiteral("Holiday.TXT"));
        const QStringList argv = ExpandExecLine(exec, plain, {}, {}, &refusal);
        EXPECT_TRUE(refusal.isEmpty());
        ASSERT_GE(argv.size(), 3);
        QProcess shell;
        shell.start(argv[0], argv.mid(1));
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), plain);
    }
    EXPECT_FALSE(QFile::exists(marker));
}
