#include "NamedDateFile.h"

#include "DefinitionLoader.h"
#include "NamedDates.h"
#include "TextFile.h"

#include <QFileInfo>

namespace {

// A line that holds nothing but blanks or a comment.
bool IsCommentOrBlank(const QString& line)
{
    QStringList one{line};
    CleanLines(one);
    return one.isEmpty();
}

} // namespace

namespace NamedDateFile {

QStringList ComposeDayFile(const QStringList& fileLines, const QStringList& entries)
{
    const QString& todayLine = TNamedDates::TodayLine();
    qsizetype headEnd = fileLines.size();
    for (qsizetype i = fileLines.size() - 1; i >= 0; --i) {
        if (fileLines[i].startsWith(todayLine)) {
            headEnd = i;
            break;
        }
    }
    if (headEnd == fileLines.size()) {
        // No anchor: the head ends at the first entry.
        headEnd = 0;
        while (headEnd < fileLines.size() && IsCommentOrBlank(fileLines[headEnd]))
            ++headEnd;
    }
    QStringList lines;
    for (qsizetype i = 0; i < headEnd; ++i) {
        if (IsCommentOrBlank(fileLines[i]))
            lines.append(fileLines[i]);
    }
    lines.append(todayLine);
    lines.append(entries);
    return lines;
}

QStringList Save(const QString& path, const QStringList& entries)
{
    TTextFileContent content;
    if (QFileInfo::exists(path))
        content = ReadTextFile(path);
    const QStringList lines = ComposeDayFile(content.Lines, entries);
    WriteFileAtomically(path, EncodeTextLines(lines, content.Encoding));
    return lines;
}

} // namespace NamedDateFile
