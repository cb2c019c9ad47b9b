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

bool IsNameEdge(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || (u >= 0x7F && u <= 0x9F) || c.isSpace();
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
        QStringView rule;
        QStringView name;
        m_lastKept = CleanRuleLine(text, rule, name);
        if (m_lastKept)
            m_runs.Append(text, rule, m_withNames ? name : QStringView());
    }

    // The same bytes as the line before: kept or dropped as that one was.
    void RepeatedLine() override
    {
        // A repeat of a dropped line must not count towards the kept line before it. When
        // m_lastKept is true, Append has already stored a line, as RepeatLast requires.
        if (m_lastKept)
            m_runs.RepeatLast();
    }

private:
    TCleanLineRuns& m_runs;
    bool m_withNames;
    bool m_lastKept = false;
};

} // namespace

bool CleanRuleLine(QStringView line, QStringView& rule, QStringView& name)
{
    const qsizetype hash = line.indexOf(u'#');
    rule = Trimmed(line.first(hash >= 0 ? hash : line.size()));
    name = hash >= 0 ? CleanedName(line.sliced(hash + 1)) : QStringView();
    return !rule.isEmpty();
}

void TCleanLineRuns::Append(const QString& text, QStringView rule, QStringView name)
{
    const qsizetype last = Lines.size() - 1;
    if (last >= 0 && Lines.constLast() == rule && Names.At(last) == name) {
        RepeatLast();
        return;
    }
    // A rule seen before shares that line's characters; a line that is all
    // rule shares its own.
    if (const auto it = m_firstLineOf.constFind(rule); it != m_firstLineOf.constEnd()) {
        Lines.append(Lines.at(it.value()));
    } else {
        Lines.append(rule.size() == text.size() ? text : rule.toString());
        if (m_firstLineOf.size() < kSharedRules)
            m_firstLineOf.insert(QStringView(Lines.constLast()), Lines.size() - 1);
    }
    Counts.push_back(1);
    Names.Set(Lines.size() - 1, name);
}

TCleanLineRuns ReadCleanLineRuns(const QString& path, bool withNames)
{
    TCleanLineRuns runs;
    TRunCollector collector(runs, withNames);
    ReadTextFileLines(path, collector);
    return runs;
}

QStringView CleanedName(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsNameEdge(text[begin]))
        ++begin;
    while (end > begin && IsNameEdge(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

void CleanLines(QStringList& lines)
{
    // Kept lines are moved down in one pass; a line is only copied when it
    // changes, and not even then when it equals the line kept before it.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        QStringView cleaned;
        QStringView name;
        if (!CleanRuleLine(line, cleaned, name))
            continue;
        if (kept > 0 && lines.at(kept - 1) == cleaned)
            lines[kept] = lines.at(kept - 1); // equal neighbours share their characters
        else if (cleaned.size() != line.size())
            lines[kept] = cleaned.toString();
        else if (kept != i)
            lines[kept] = line;
        ++kept;
    }
    lines.resize(kept);
}
