/*
 * Packs lines into one string, folding equal neighbours into a count.
 */
#include "LinePack.h"

void TLinePack::Append(const QString& text, QStringView line)
{
    if (!m_counts.empty() && At(Size() - 1) == line) {
        RepeatLast();
        return;
    }
    // Taken before the text grows, so it marks the line's beginning.
    m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
    m_counts.push_back(1);
    if (m_text.isEmpty() && line.size() == text.size())
        m_text = text;
    else
        m_text.append(line);
}
