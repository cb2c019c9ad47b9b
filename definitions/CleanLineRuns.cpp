#include "CleanLineRuns.h"

#include "TextFile.h"

namespace {

// text without the characters up to U+0020 at either end.
QStringView Trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

class TRunCollector : public TTextLineSink {
public:
    TRunCollector(TCleanLineRuns& runs, bool withNames)
        : m_runs(runs)
        , m_withNames(withNames)
    {
    }

    void Line(const QString& text) override
    {
        // As CleanLines: cut before the first "#", trim, drop what is left empty.
        const QStringView line = text;
        const qsizetype hash = line.indexOf(u'#');
        const QStringView rule = Trimmed(line.first(hash >= 0 ? hash : line.size()));
        m_lastKept = !rule.isEmpty();
        if (!m_lastKept)
            return;
        const QStringView name = m_withNames && hash >= 0 ? Trimmed(line.sliced(hash + 1)) : QStringView();
        const qsizetype last = m_runs.Lines.size() - 1;
        if (last >= 0 && m_runs.Lines.constLast() == rule && NameOf(last) == name) {
            ++m_runs.Counts.back();
            return;
        }
        // A line that is all rule shares its characters.
        m_runs.Lines.append(rule.size() == text.size() ? text : rule.toString());
        m_runs.Counts.push_back(1);
        if (!name.isEmpty()) {
            m_runs.Names.resize(m_runs.Lines.size() - 1);
            m_runs.Names.append(name.toString());
        }
    }

    // The same bytes as the line before: kept or dropped as that one was.
    void RepeatedLine() override
    {
        if (m_lastKept)
            ++m_runs.Counts.back();
    }

private:
    QStringView NameOf(qsizetype run) const
    {
        return run < m_runs.Names.size() ? QStringView(m_runs.Names.at(run)) : QStringView();
    }

    TCleanLineRuns& m_runs;
    bool m_withNames;
    bool m_lastKept = false;
};

} // namespace

TCleanLineRuns ReadCleanLineRuns(const QString& path, bool withNames)
{
    TCleanLineRuns runs;
    TRunCollector collector(runs, withNames);
    ReadTextFileLines(path, collector);
    return runs;
}

std::vector<std::uint32_t> SectionCounts(const QStringList& cleanedLines, const std::vector<std::uint32_t>& counts,
                                         QStringView header)
{
    std::vector<std::uint32_t> section;
    bool inSection = false;
    for (qsizetype i = 0; i < cleanedLines.size(); ++i) {
        const QString& line = cleanedLines.at(i);
        if (line.startsWith(u'['))
            inSection = line == header;
        else if (inSection)
            section.push_back(counts[static_cast<std::size_t>(i)]);
    }
    return section;
}
