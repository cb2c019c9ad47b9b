#pragma once

#include <QStringList>

// The weekday names of the definition files, in weekday order 1 = Sunday .. 7 = Saturday.
inline const QStringList& WeekdayNames()
{
    static const QStringList names = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                      QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                      QStringLiteral("Sat")};
    return names;
}
