#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Many short lines kept in one string, for sections of a rule file that may
// hold a hundred thousand lines: a list of strings spends about a hundred
// bytes on each line besides its characters, a pack eight. Equal
// neighbouring lines are kept once with their number, as in TCleanLineRuns.
class TLinePack {
public:
    // Adds a line, or counts it once more when it equals the last one. text
    // is the whole line as read, line the part to keep: a first line that is
    // all of text shares its characters instead of copying them.
    void Append(const QString& text, QStringView line);
    // Counts the last line once more; there must be one.
    void RepeatLast() { ++m_counts.back(); }

    qsizetype Size() const { return static_cast<qsizetype>(m_counts.size()); }
    QStringView At(qsizetype i) const
    {
        const auto k = static_cast<std::size_t>(i);
        const std::uint32_t end = k + 1 < m_starts.size() ? m_starts[k + 1] : static_cast<std::uint32_t>(m_text.size());
        return QStringView(m_text).sliced(m_starts[k], end - m_starts[k]);
    }
    // How many lines of the file line i stands for, >= 1.
    std::uint32_t Count(qsizetype i) const { return m_counts[static_cast<std::size_t>(i)]; }

private:
    QString m_text;                     // the lines one after another
    std::vector<std::uint32_t> m_starts; // where each line begins in m_text
    std::vector<std::uint32_t> m_counts;
};
