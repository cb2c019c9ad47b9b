#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The lines of a rule file as CleanLines and RuleNamesOf leave them, read
// straight from the file line by line. Neighbouring kept lines that are equal
// (the same text and, where names are read, the same name) are kept once with
// their number: a file of a million equal lines costs one string. Such lines
// make the same rule each, so a parser handles the line once and repeats only
// what it reports about it.
struct TCleanLineRuns {
    QStringList Lines;                  // cleaned, no two neighbours equal
    // The names, one per line up to the last line that has one (none when no
    // line has a name or names were not asked for): a line past the end of
    // the list has none.
    QStringList Names;
    std::vector<std::uint32_t> Counts;  // one per line: how many lines of the file it stands for, >= 1
};

// Reads path (ReadTextFileLines) into runs; withNames also keeps the names
// that trailing comments give (RuleNames.h). Throws TFileError as
// ReadTextFile does.
TCleanLineRuns ReadCleanLineRuns(const QString& path, bool withNames);

// The counts of the lines of one Specialday.TXT section, parallel to the
// section's list from SplitSpecialdaySections; cleanedLines and counts are
// the whole file's runs, header the exact section header.
std::vector<std::uint32_t> SectionCounts(const QStringList& cleanedLines, const std::vector<std::uint32_t>& counts,
                                         QStringView header);
