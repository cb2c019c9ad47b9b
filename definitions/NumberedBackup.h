#pragma once

#include <QString>

// Numbered backups of a definition file before it is overwritten: Day.TXT is
// kept as Day_1.TXT, Day_2.TXT and so on, in the file's own folder. The
// options dialog's restore of the standard files and the additions from the
// published holiday list make them the same way.
class TNumberedBackup {
public:
    // Copies target to the first candidate (n = 1, 2, ...) at which no file
    // exists or whose file already holds target's lines, overwriting that
    // candidate atomically, and returns the candidate's path. Throws
    // TFileError (path and reason) when target cannot be read or the copy
    // cannot be written; nothing else is changed then.
    static QString Write(const QString& target);

    // The message that says where target was backed up: the full target path
    // in double quotes, " をファイル名 ", the backup's file name in double
    // quotes, " にバックアップしました。".
    static QString Message(const QString& target, const QString& backup);

    // target with its extension replaced by "_" + n + ".TXT"; n >= 1.
    static QString Candidate(const QString& target, int n);

    // True when files exist at both paths and, read as the program reads
    // definition files (byte-order mark honoured, lines ending at CR LF, CR or
    // LF, a final line break making no extra line), they have the same lines,
    // compared exactly. False when either is missing or cannot be read.
    static bool SameFileLines(const QString& a, const QString& b);
};
