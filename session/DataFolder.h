#pragma once

#include "DefinitionFiles.h"

#include <QString>

// Creates the data folder with its parents (readable by the user alone); an
// existing one of this user's that group or others may write is made the
// user's alone (mode 0700 with the user's own bits kept). Then
// copies each of the five standard files from programFolder to its current
// path when no file is there. Never overwrites a file. Copies nothing when
// programFolder is empty (no standard files found). Failures are not reported
// here: reading the file later reports them.
void ProvisionDataFolder(const QString& dataFolder, const QString& programFolder, const TDefinitionPaths& current);
