#pragma once

#include "DefinitionLoader.h"

#include <QString>
#include <QStringList>

class TMessageBoxes;

// Puts the standard definition files back into the data folder, keeping every
// changed file under a numbered name first (Day.TXT -> Day_1.TXT, Day_2.TXT...).
//
// No step ever loses a user's file: a file is only replaced after its backup
// was written, every write goes to a file beside the target that is then
// renamed over it, and a failure leaves that target as it was, is reported
// with the path and the system's reason, and does not stop the other files.
class TStandardFileRestore {
public:
    explicit TStandardFileRestore(TMessageBoxes& messages);

    // Asks whether to go on; true only for OK.
    bool Confirm();

    // Creates dataFolder with its parents, then restores the five files in the
    // order of DefinitionFiles() from programFolder onto their standard paths. Returns the targets that were not restored, in that order.
    QStringList RestoreAll(const QString& programFolder, const QString& dataFolder,
                           const TDefinitionPaths& standardPaths);

    // The closing message: all restored, or which files were left as they were.
    void ReportDone(const QStringList& notRestored);

    // Copies source over target. When a file exists at target whose lines
    // differ from source's (TNumberedBackup::SameFileLines), target is first
    // copied to the first numbered candidate that is free or already holds
    // target's lines (TNumberedBackup), and the backup is reported. False (after an error message) when source cannot be read,
    // the backup fails or the copy fails; target is then unchanged.
    bool RestoreStandardFile(const QString& source, const QString& target);

private:
    TMessageBoxes& m_messages;
};
