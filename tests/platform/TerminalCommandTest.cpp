// The terminal emulator a terminal program (Terminal=true) runs in.

#include "TerminalCommand.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Runs InTerminal against a fake lookup that finds just the names a case lists as installed. The
// result must be the preferred terminal's path, its own option for running a program, then the
// program's argv unchanged.
TEST(TerminalCommandTest, TheFirstTerminalFoundAsGioSearchesRunsTheProgram)
{
    // The blank in the path checks that it stays one argument, without quoting or splitting.
    const QStringList vim = {QStringLiteral("/usr/bin/vim"), QStringLiteral("/home/山田 太郎/Holiday.TXT")};
    const struct {
        const char* Name;
        QSet<QString> Installed;
        QStringList Expected; // before vim's argv; empty: no command at all
    } kCases[] = {
        {"GNOME first", {"gnome-terminal", "xterm", "x-terminal-emulator"}, {"/bin/gnome-terminal", "--"}},
        {"MATE takes -x", {"mate-terminal", "konsole"}, {"/bin/mate-terminal", "-x"}},
        {"Xfce takes -x", {"xfce4-terminal", "xterm"}, {"/bin/xfce4-terminal", "-x"}},
        {"KDE takes -e", {"konsole", "xterm"}, {"/bin/konsole", "-e"}},
        {"xterm before Debian's choice", {"xterm", "x-terminal-emulator"}, {"/bin/xterm", "-e"}},
        {"Debian's choice last", {"x-terminal-emulator"}, {"/bin/x-terminal-emulator", "-e"}},
        {"no terminal", {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QStringList asked;
        const auto find = [&](const QString& name) {
            asked.append(name);
            return c.Installed.contains(name) ? QStringLiteral("/bin/") + name : QString();
        };
        // With xterm and x-terminal-emulator installed, the result is /bin/xterm, -e, then vim's
        // two arguments.
        EXPECT_EQ(InTerminal(vim, find), c.Expected.isEmpty() ? QStringList() : c.Expected + vim);
        // An empty result alone would not show that the lookup was consulted.
        EXPECT_FALSE(asked.isEmpty());
    }
    // This lookup finds any name, so the empty result comes from the empty argv.
    EXPECT_TRUE(InTerminal({}, [](const QString& name) { return QStringLiteral("/bin/") + name; }).isEmpty());
}

} // namespace
