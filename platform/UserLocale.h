#pragma once

#include <QLocale>

// The locale for formats and collation: the user's own, or Japanese where none
// is set (C, C.UTF-8, POSIX), since the whole interface is Japanese.
QLocale UserLocale();
