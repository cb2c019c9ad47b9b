#pragma once

#include <QString>

// Folders that only the user running the program can open.
namespace PrivateFolders {

// A folder that only this user can use: "$XDG_RUNTIME_DIR/quorvane" when
// XDG_RUNTIME_DIR is set and is a real directory (not a link) owned by this
// user with no access for others; otherwise the user's cache folder
// (QStandardPaths::GenericCacheLocation) + "/quorvane". Created with mode 0700
// when missing; refused when it exists but is a link, is not owned by this
// user, or is open to group/others.
// Returns the path without a trailing separator; throws TFileError (path and
// reason) when refused.
QString Ensure();

// Creates the folder path and every missing folder above it with mode 0700
// exactly, whatever the umask; folders that exist are left as they are.
// True when path is a folder afterwards.
bool CreatePath(const QString& path);

} // namespace PrivateFolders
