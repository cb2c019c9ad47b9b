/*
 * Copies a file's raw bytes to a numbered sibling and words the message about it. Write tries the
 * names from Candidate in turn and lets SameFileLines decide whether a taken one can be reused, so
 * backing up an unchanged file twice uses one number.
 */
#include "NumberedBackup.h"
#include "AtomicFile.h"

#include "TextFile.h"

#include <QDir>
#include <QFileInfo>

QString TNumberedBackup::Write(const QString& target)
{
    QString candidate;
    for (int n = 1;; ++n) {
        candidate = Candidate(target, n);
        // A dangling link is not free: writing through it would create its target.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            break;
        if (SameFileLines(target, candidate))
            break;
    }
    // The comparison is by lines but the copy is by bytes, so a reused backup also takes on the
    // target's encoding and line ends.
    WriteFileAtomically(candidate, ReadAllBytes(target));
    return candidate;
}

QString TNumberedBackup::Message(const QString& target, const QString& backup)
{
    return u'"' + target + QStringLiteral("\" をファイル名 \"") + QFileInfo(backup).fileName() +
           QStringLiteral("\" にバックアップしました。");
}

QString TNumberedBackup::Candidate(const QString& target, int n)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    // Only the last dot of the file name counts, so Day.TXT with n = 2 gives Day_2.TXT.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    return QDir(info.path()).filePath(stem + u'_' + QString::number(n) + QStringLiteral(".TXT"));
}

bool TNumberedBackup::SameFileLines(const QString& a, const QString& b)
{
    if (!QFileInfo::exists(a) || !QFileInfo::exists(b))
        return false;
    try {
        return ReadTextFile(a).Lines == ReadTextFile(b).Lines;
    } catch (const TFileError&) {
        // An unreadable candidate counts as different, so Write moves on to the next number.
        return false;
    }
}
