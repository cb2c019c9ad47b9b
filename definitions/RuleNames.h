#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Names of rule lines. A trailing comment on a rule line of Holiday.TXT or
// Specialday.TXT names the days that line makes ("1949-*/1/1 # 元日"). The
// comment is dropped before parsing as before, so a name never changes which
// days rest and every file stays valid; the names are kept beside the cleaned
// lines, one per line, so that entry i of a list has the name at index i.

// One name per line that CleanLines keeps of rawLines, in the same order: the
// text after the line's first "#" with characters up to U+0020 trimmed at both
// ends, empty when the line has no comment. A line that is only a comment is
// dropped by CleanLines and so names nothing.
QStringList RuleNamesOf(const QStringList& rawLines);

// The names of the lines of one Specialday.TXT section, parallel to the
// lines of that section in file order. cleanedLines and names are the
// whole cleaned file and its names (equal sizes); header is the exact section
// header, "[Special Holiday]" for example.
QStringList SectionRuleNames(const QStringList& cleanedLines, const QStringList& names, QStringView header);
