/*
 * GoogleTest finds these overloads through argument-dependent lookup, so they stay in the global
 * namespace beside the Qt types.
 */
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <ostream>

// Prints Qt strings in GoogleTest failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    // The last item gets a comma too: {"a", "b", }.
    for (const QString& s : list)
        *os << '"' << s.toStdString() << "\", ";
    *os << '}';
}

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ')';
}
