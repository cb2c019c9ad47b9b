#pragma once

#include "DefinitionLoader.h"

#include <QStringList>

class TOptionsDialog;
class TProgram;

// The main window's options command: opens the options dialog on the
// session's paths, the window's era display and the dialog width, applies the
// era display and the paths when it closes with OK (ApplyOptionsPaths), and
// keeps the width the dialog had when it closed, OK or not.
void RunOptionsStep(TProgram& program, TOptionsDialog& dialog);

// Confirmed paths: the Day path becomes paths[DefinitionFile::Day] and the
// named dates are read from it; if that file cannot be read, the error is
// shown and nothing else changes. Otherwise both groups are fitted to the new
// list (oldNamedDateList: the list before the dialog) and select "今日", the
// other four paths are taken, and the session reloads the rules. False when
// the named-date file could not be read.
bool ApplyOptionsPaths(TProgram& program, const TDefinitionPaths& paths, const QStringList& oldNamedDateList);
