#include "DataFolder.h"

#include "PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ProvisionDataFolder(const QString& dataFolder, const QString& programFolder, const TDefinitionPaths& current)
{
    PrivateFolders::CreatePath(dataFolder); // only the user: the folder holds the settings
    if (programFolder.isEmpty())
        return; // no standard files were found: never copy from the working directory
    for (const DefinitionFileInfo& file : DefinitionFiles()) {
        const QString& target = current[file.File];
        if (QFileInfo::exists(target))
            continue;
        // QFile::copy never replaces an existing target, so a file that
        // appeared in the meantime is kept.
        // The copy is the user's own file: readable and writable by the user
        // alone, whatever the standard file's mode and the umask.
        if (QFile::copy(QDir(programFolder).filePath(QString::fromUtf16(file.FileName)), target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}
