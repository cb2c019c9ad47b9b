#pragma once

#include <QIcon>

// The program's icon with its pictures of 16, 32, 48 and 256 pixels, for every
// window of the program (the window manager picks the size it shows).
QIcon ProgramIcon();
