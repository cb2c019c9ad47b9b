#pragma once

#include <QLocale>
#include <QString>

// The locale for formats and collation: the user's own, or Japanese where none
// is set (C, C.UTF-8, POSIX), since the whole interface is Japanese.
QLocale UserLocale();

// The separator of the locale's short date: "-" where the short format uses
// one, else "/".
QString DateSeparator(const QLocale& locale);
