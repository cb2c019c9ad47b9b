/*
 * Collects the comment names of rule lines, then picks out those of one section by walking the
 * cleaned lines and their names with a shared index.
 */
#include "RuleNames.h"

#include "CleanLineRuns.h"

QStringList RuleNamesOf(const QStringList& rawLines)
{
    // A line is kept by CleanLines exactly when something is left before its
    // comment once trimmed.
    QStringList names;
    for (const QString& line : rawLines) {
        QStringView rule;
        QStringView name;
        if (CleanRuleLine(line, rule, name))
            names.append(name.toString());
    }
    return names;
}

QStringList SectionRuleNames(const QStringList& cleanedLines, const QStringList& names, QStringView header)
{
    QStringList sectionNames;
    bool inSection = false;
    for (qsizetype i = 0; i < cleanedLines.size(); ++i) {
        const QString& line = cleanedLines.at(i);
        // Any other header ends the section, and the same header appearing again later resumes it.
        if (line.startsWith(u'['))
            inSection = line == header;
        else if (inSection)
            sectionNames.append(i < names.size() ? names.at(i) : QString());
    }
    return sectionNames;
}
