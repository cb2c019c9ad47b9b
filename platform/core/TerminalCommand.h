#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Finds a program by name on PATH: its full path, or empty when there is none.
using TProgramFinder = std::function<QString(const QString& name)>;

// The argv that runs a terminal program (a desktop entry with Terminal=true)
// inside a terminal emulator, searched for as GIO's launcher (GLib 2.74,
// g_app_info_launch) searches: gnome-terminal with "--"; mate-terminal or
// xfce4-terminal with "-x"; tilix, konsole, nxterm, color-xterm, rxvt,
// dtterm or xterm with "-e". Debian's own choice, x-terminal-emulator with
// "-e", comes last. Empty when argv is empty or no terminal is found: the
// program would start without one, end at once and leave the user nothing.
QStringList InTerminal(const QStringList& argv, const TProgramFinder& find);

// The finder for InTerminal: QStandardPaths::findExecutable on PATH.
QString FindProgramOnPath(const QString& name);
