#include "DataFolder.h"

#include "PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

void ProvisionDataFolder(const QString& dataFolder, const QString& programFolder, const TDefinitionPaths& current)
{
    PrivateFolders::CreatePath(dataFolder); // only the user: the folder holds the settings
    // A folder of this user's that others may write (made by hand with mode
    // 0777) is closed to them: they could replace the files or plant links.
    struct stat folder {};
    const QByteArray native = QFile::encodeName(dataFolder);
    if (::lstat(native.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() &&
        (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        ::chmod(native.constData(), folder.st_mode & 07700);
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
