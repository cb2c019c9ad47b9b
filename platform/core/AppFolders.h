#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files.
namespace AppFolders {

// The per-user data folder: the local data folder + "KELMBRAT/Quorvane/"
// (ends with a separator).
QString DataFolder();

// The per-user configuration folder: $XDG_CONFIG_HOME (default ~/.config)
// + "quorvane/" (ends with a separator).
QString ConfigFolder();

// ConfigFolder() + "Quorvane.INI": where the settings file belongs.
QString SettingsPath();

// DataFolder() + "Quorvane.INI": where earlier versions kept it.
QString LegacySettingsPath();

// The settings file to read without changing anything (quorvane-count):
// SettingsPath() when it exists or no file is at LegacySettingsPath(), else
// the legacy file.
QString SettingsPathToRead();

// The settings file the program uses, after making its folder (mode 0700)
// and moving a legacy one into place:
// when SettingsPath() does not exist and LegacySettingsPath() does, the file
// is moved there whole (renamed, or copied and then removed across file
// systems), so no key is lost. When the move fails, the legacy path (the
// file stays where it was); problem then says why, for the log.
QString MoveLegacySettings(QString& problem);

// The single-instance lock files of DataFolder() (see TSingleInstance), the
// one every copy takes first: InstanceLockPaths of $XDG_RUNTIME_DIR,
// "/run/user/<uid>" and DataFolder().
QStringList InstanceLockPaths();

// The lock files of the data folder dataFolder. runtimeVariable is the value
// of XDG_RUNTIME_DIR (empty when not set), loginRuntimeFolder the runtime
// folder the login manager makes for the user ("/run/user/<uid>"). A runtime
// folder counts when it is a folder itself (not a link), belongs to this user
// and has mode 0700; in it the lock is "quorvane/KELMBRAT-Quorvane-<12 hex
// digits of the data folder's path>.lock", in the data folder
// "KELMBRAT-Quorvane.lock".
// Every copy must find every other whatever its environment (su, ssh and cron
// start one without XDG_RUNTIME_DIR), so the first lock is the one a copy
// without the variable takes as well: in loginRuntimeFolder when it counts,
// else in the data folder. When runtimeVariable counts and names another
// folder, its lock follows as the second; otherwise there is one.
QStringList InstanceLockPaths(const QString& runtimeVariable, const QString& loginRuntimeFolder,
                              const QString& dataFolder);

// The folder that holds the standard definition files shipped with the
// program: beside the program file in the build tree, or the installed data
// folder (../share/quorvane) after an install. Empty when neither has them.
QString StandardFilesFolder();

// The program's user guide "guide.html": beside the program file in the build
// tree, or in the installed data or documentation folder (../share/quorvane,
// ../share/doc/quorvane). Empty when none has it.
QString UserGuidePath();

// The user's download folder (XDG_DOWNLOAD_DIR of user-dirs.dirs, where a
// browser puts a downloaded holiday list); the home folder when none is set.
QString DownloadFolder();

// The user's documents folder, where a file dialog for a page or a calendar
// file opens first (the home folder where the desktop names none).
QString DocumentsFolder();

} // namespace AppFolders
