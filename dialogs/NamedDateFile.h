#pragma once

#include <QString>
#include <QStringList>

// Writing the named-date file after the editor closed with 保存.
namespace NamedDateFile {

// The new lines of the file, given its present lines and the entry lines to
// write. The anchor is the last line beginning with "今日,Today": the comment
// and blank lines above it stay as they are, the anchor becomes exactly
// "今日,Today" (a comment behind it is lost) and the entries follow in their
// order. Without an anchor, the comment and blank lines above the first entry
// stay and "今日,Today" stands where that entry stood. Entry lines above the
// anchor are not kept: every entry is written once, from the given lines.
QStringList ComposeDayFile(const QStringList& fileLines, const QStringList& entries);

// Rewrites the file at path with ComposeDayFile, in the encoding it was read
// in (its byte-order mark kept), every line ended by CR LF, replacing it
// atomically. A missing file is created. Returns the lines written. Throws
// TFileError (path and reason) when the file cannot be read or written; the
// file is then unchanged.
QStringList Save(const QString& path, const QStringList& entries);

} // namespace NamedDateFile
