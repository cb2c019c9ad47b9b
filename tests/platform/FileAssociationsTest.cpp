// The desktop's default program for a rule file, as an argv.

#include "FakeEditor.h"
#include "FileAssociations.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(ExpandExecWordsTest, FieldCodesOfTheDesktopEntry)
{
    const QString path = QStringLiteral("/home/山田 太郎/$x \"q\".TXT");
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    const struct {
        const char* Name;
        QStringList Words;
        QStringList Expected;
    } kCases[] = {
        {"file list", {"gedit", "%F"}, {"gedit", path}},
        {"url list", {"gnome-text-editor", "%U"}, {"gnome-text-editor", url}},
        {"single file after options", {"kate", "-b", "%f"}, {"kate", "-b", path}},
        {"no field code: the file goes last", {"mousepad"}, {"mousepad", path}},
        {"inside a word", {"ed", "--file=%f"}, {"ed", "--file=" + path}},
        {"percent sign", {"app", "100%%", "%f"}, {"app", "100%", path}},
        {"icon and deprecated codes dropped", {"app", "%i", "%d", "%m", "%f"}, {"app", path}},
        {"name and entry", {"app", "%c", "%k", "%f"}, {"app", "Editor", "/e.desktop", path}},
        {"flatpak", {"/usr/bin/flatpak", "run", "org.gnome.TextEditor", "@@", "%F", "@@"},
         {"/usr/bin/flatpak", "run", "org.gnome.TextEditor", "@@", path, "@@"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ExpandExecWords(c.Words, path, QStringLiteral("Editor"), QStringLiteral("/e.desktop")), c.Expected);
    }
    EXPECT_TRUE(ExpandExecWords({}, path).isEmpty());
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
