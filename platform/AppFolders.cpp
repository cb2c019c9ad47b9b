/*
 * Builds the per-user data and settings paths and locates the installed standard files, creating
 * nothing on disk.
 */
#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppFolders {

QString DataFolder()
{
    // The trailing slash matters: SettingsPath appends its file name directly.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
               .filePath(QStringLiteral("KELMBRAT/Quorvane")) +
           u'/';
}

QString SettingsPath()
{
    return DataFolder() + QStringLiteral("Quorvane.INI");
}

QString StandardFilesFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QStringList candidates = {programFolder,
                                    QDir(programFolder).filePath(QStringLiteral("../share/quorvane"))};
    for (const QString& folder : candidates) {
        // The program folder wins if both match; cleanPath turns /usr/bin/../share/quorvane into
        // /usr/share/quorvane.
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Holiday.TXT"))))
            return QDir::cleanPath(folder);
    }
    // Empty means neither candidate holds Holiday.TXT.
    return QString();
}

} // namespace AppFolders
