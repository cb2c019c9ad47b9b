#pragma once

#include "DefinitionLoader.h"

#include <QString>

// The process-wide values the start-up sequence finds and the windows use.
struct TAppContext {
    QString DataFolder;     // the per-user data folder, ends with "/"
    QString ProgramFolder;  // where the standard definition files are shipped
    QString SettingsPath;   // DataFolder + "Quorvane.INI"
    int MenuCapacity = 0;   // named-date menu items that fit on the screen
    int MenuGroupSize = 0;  // items per numbered submenu, 0 to 30
    TDefinitionPaths StandardPaths; // DataFolder + standard file name
    int OptionsWidth = 500;
};

// MenuCapacity = screenHeight div menuLineHeight - 2; MenuGroupSize is that
// rounded down to tens, at most 30 (0 on a very small screen).
void ComputeMenuMetrics(int screenHeight, int menuLineHeight, int& capacity, int& groupSize);
