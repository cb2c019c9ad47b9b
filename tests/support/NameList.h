#pragma once

#include "NamePack.h"

#include <QStringList>

// The names of a pack for lines 0 .. count - 1, empty where a line has none.
inline QStringList NameList(const TNamePack& names, qsizetype count)
{
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list.append(names.At(i).toString());
    return list;
}
