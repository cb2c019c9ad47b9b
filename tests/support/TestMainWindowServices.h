#pragma once

#include "Program.h"

#include <QString>

// The services of a program under test: the standard files of the source
// tree stand for the program's own, and the screen is 1080 pixels high with menu lines of 19 pixels (room for
// 54 items in a menu, see the start-up tests).
inline TProgramServices TestMainWindowServices(TMessageBoxes& messages, const TClock& clock,
                                      const TFileAssociations& associations, const QString& dataFolder)
{
    return {messages, clock, associations, dataFolder, QStringLiteral(RESOURCES_DIR), 1080, 19};
}
