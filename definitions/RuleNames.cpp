#include "RuleNames.h"

namespace {

// [begin, end) of text without the characters up to U+0020 at either end.
QStringView Trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

QStringList RuleNamesOf(const QStringList& rawLines)
{
    // A line is kept by CleanLines exactly when something is left before its
    // comment once trimmed.
    QStringList names;
    for (const QString& line : rawLines) {
        const qsizetype hash = line.indexOf(u'#');
        const QStringView rule = Trimmed(QStringView(line).first(hash >= 0 ? hash : line.size()));
        if (!rule.isEmpty())
            names.append(hash >= 0 ? Trimmed(QStringView(line).sliced(hash + 1)).toString() : QString());
    }
    return names;
}

QStringList SectionRuleNames(const QStringList& cleanedLines, const QStringList& names, QStringView header)
{
    QStringList sectionNames;
    bool inSection = false;
    for (qsizetype i = 0; i < cleanedLines.size(); ++i) {
        const QString& line = cleanedLines.at(i);
        if (line.startsWith(u'['))
            inSection = line == header;
        else if (inSection)
            sectionNames.append(i < names.size() ? names.at(i) : QString());
    }
    return sectionNames;
}
