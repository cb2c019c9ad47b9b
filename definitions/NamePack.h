#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// The names that trailing comments give the lines of a rule list, one per
// line, kept in one string: a list of strings spends about seventy bytes on
// each name besides its characters, a pack four. Lines are named in
// ascending order; a line without a name, or past the last named one, has
// the empty name.
class TNamePack {
public:
    // Names line, which must come after every line named so far; the lines
    // in between have no name. An empty name changes nothing.
    void Set(qsizetype line, QStringView name);

    // One past the last named line: 0 when no line has a name.
    qsizetype Size() const { return static_cast<qsizetype>(m_ends.size()); }
    bool IsEmpty() const { return m_ends.empty(); }
    QStringView At(qsizetype line) const
    {
        if (line < 0 || line >= Size())
            return {};
        const auto k = static_cast<std::size_t>(line);
        const std::uint32_t start = k == 0 ? 0 : m_ends[k - 1];
        return QStringView(m_text).sliced(start, m_ends[k] - start);
    }

    bool operator==(const TNamePack&) const = default;

private:
    QString m_text;                    // the names one after another
    std::vector<std::uint32_t> m_ends; // per line up to the last named one: where its name ends in m_text
};
