#pragma once

#include "NamePack.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// The lines of a rule file as CleanLines and RuleNamesOf leave them, read
// straight from the file line by line. Neighbouring kept lines that are equal
// (the same text and, where names are read, the same name) are kept once with
// their number: a file of a million equal lines costs one string. Such lines
// make the same rule each, so a parser handles the line once and repeats only
// what it reports about it.
struct TCleanLineRuns {
    // Adds a cleaned line (rule) with its name, or counts it once more when it
    // equals the last line and has the same name. text is the line as read,
    // shared instead of copied when the rule is all of it.
    void Append(const QString& text, QStringView rule, QStringView name);
    // Counts the last line once more; there must be one.
    void RepeatLast() { ++Counts.back(); }

    QStringList Lines;                  // cleaned, no two neighbours equal
    // The names of the lines (none when no line has a name or names were not
    // asked for), kept compact: a file of a hundred thousand named lines
    // would otherwise spend more on its names than on its rules.
    TNamePack Names;
    std::vector<std::uint32_t> Counts;  // one per line: how many lines of the file it stands for, >= 1

private:
    // The first line of each distinct rule, for the first kSharedRules of
    // them: a later line with an equal rule shares its characters, so that a
    // file naming the same days many times over (one line per name) holds
    // each date once. Bounded, so that a file of distinct rules pays for
    // little more than the table's first entries.
    static constexpr qsizetype kSharedRules = 4096;
    QHash<QStringView, qsizetype> m_firstLineOf;
};

// A day's name as a rule line's comment or the published holiday list gives
// it, cleaned the one way both are: without blanks (U+0020, U+3000 and every
// other Unicode space) and control characters (U+0000..U+001F,
// U+007F..U+009F; a byte CP932 cannot read comes in as U+001A) at either end.
// So a name taken from the list and written into Holiday.TXT reads back as
// the same name.
QStringView CleanedName(QStringView text);

// Cleans one line as CleanLines does: rule is the text before the first "#"
// without the characters up to U+0020 at either end, name the text after it
// as CleanedName leaves it (empty without a comment). False when rule is
// empty, so that the line is dropped.
bool CleanRuleLine(QStringView line, QStringView& rule, QStringView& name);

// Reads path (ReadTextFileLines) into runs; withNames also keeps the names
// that trailing comments give (RuleNames.h). Throws TFileError as
// ReadTextFile does.
TCleanLineRuns ReadCleanLineRuns(const QString& path, bool withNames);

// In place: cuts every line before its first "#", trims characters up to
// U+0020 at both ends (a full-width blank stays) and drops lines left empty.
void CleanLines(QStringList& lines);
