#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files.
namespace AppFolders {

// The per-user data folder: the local data folder + "KELMBRAT/Quorvane/"
// (ends with a separator).
QString DataFolder();

// DataFolder() + "Quorvane.INI".
QString SettingsPath();

// The folder that holds the standard definition files shipped with the
// program: beside the program file in the build tree, or the installed data
// folder (../share/quorvane) after an install. Empty when neither has them.
QString StandardFilesFolder();

// The program's user guide "guide.html": beside the program file in the build
// tree, or in the installed data or documentation folder (../share/quorvane,
// ../share/doc/quorvane). Empty when none has it.
QString UserGuidePath();

} // namespace AppFolders
