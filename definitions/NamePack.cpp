/*
 * Appends names to one shared string and records per line where each ends.
 */
#include "NamePack.h"

#include <cassert>

void TNamePack::Set(qsizetype line, QStringView name)
{
    assert(line >= Size());
    // Returning before the resize keeps the last entry a named line.
    if (name.isEmpty())
        return;
    const auto end = static_cast<std::uint32_t>(m_text.size());
    m_ends.resize(static_cast<std::size_t>(line), end); // the lines in between: empty names
    m_text.append(name);
    m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
}
