#pragma once

#include <QString>
#include <QByteArray>
#include <QStringList>

#include "FileRewrite.h"
#include "TextFile.h"

#include <functional>
#include <optional>

// Writing the named-date file after the editor closed with 保存.
namespace NamedDateFile {

// The new lines of the file, given its present lines and the entry lines to
// write. The anchor is the last line beginning with "今日,Today": the comment
// and blank lines above it stay as they are and the anchor becomes exactly
// "今日,Today" (a comment behind it is lost). Without an anchor, the comment
// and blank lines above the first entry stay and "今日,Today" stands where
// that entry stood. Below it every comment and blank line stays in its place,
// with the entry it stands above, and the entries keep the file's order: an
// entry takes the place of its old line (the same line, else the same name
// without regard to case, else the same expression), an unchanged entry keeps
// its line as written, an edited one the comment behind it; a deleted entry's
// line goes; new entries go at the end. Entry lines above the anchor are not
// kept: every entry is written once, from the given lines.
QStringList ComposeDayFile(const QStringList& fileLines, const QStringList& entries);

// The bytes of the file holding lines, when it was read from bytes (as
// DecodeTextFile reads them): every line that is also a line of the old file
// is written with that line's own bytes, so that a byte that is not valid in
// the file's encoding, or a character that has more than one encoding,
// stays as it was; a new line is encoded in the file's encoding; every line
// is ended by CR LF. When a new line cannot be written in that encoding (a
// character CP932 lacks), the whole file gives way to UTF-8 with a
// byte-order mark (EncodeTextLines); KeepsOldLines then says whether every
// old line kept its bytes all the same.
struct TDayFileBytes {
    QByteArray Bytes;
    bool KeepsOldLines = true;
};
TDayFileBytes EncodeDayFile(const QByteArray& oldBytes, const QStringList& lines);

// What a save is about to do to the file that cannot be undone by the
// user's other tools: the encoding it will have, and whether lines the user
// did not edit keep their bytes.
struct TDayFileRewrite {
    TTextEncoding OldEncoding = TTextEncoding::System;
    TTextEncoding NewEncoding = TTextEncoding::System; // differs only for CP932 giving way to UTF-8
    bool KeepsOldLines = true;
    // The file is no longer the one the editing began on: another window or
    // program wrote it meanwhile, and saving replaces its entries.
    bool ChangedElsewhere = false;
};

// The question asked before such a save (answers はい and いいえ): the file,
// the encoding it will have and what that means for the user's other tools;
// or, in the same encoding, that lines the user did not edit change bytes.
QString RewriteQuestion(const QString& path, const TDayFileRewrite& rewrite);

// Rewrites the file at path with ComposeDayFile and EncodeDayFile, replacing
// it atomically; a missing file is created (UTF-8). The reading and the
// writing hold the file's write lock (TFileRewrite), so that a second writer
// at the same moment loses nothing. Returns the lines written. When the file
// would change its encoding, the old lines cannot keep their bytes, or the
// file is no longer editedFrom (its version when the editing began; none: not
// checked), confirmRewrite is asked first, without the lock held (without
// one, the file is written): false leaves the file as it is and returns
// nothing; true writes it if it is still what was asked about, else asks
// again about the file as it now is. Throws TFileError (path and reason) when
// the file cannot be read or written; the file is then unchanged.
std::optional<QStringList> Save(const QString& path, const QStringList& entries,
                                const std::function<bool(const TDayFileRewrite&)>& confirmRewrite = {},
                                const std::optional<TFileVersion>& editedFrom = std::nullopt);

} // namespace NamedDateFile
