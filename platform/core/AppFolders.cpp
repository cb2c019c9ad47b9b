#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The installed standard-files folder relative to the installed program's
// folder; the build passes it from the install layout.
#ifndef QUORVANE_STANDARD_FILES_FROM_BIN
#define QUORVANE_STANDARD_FILES_FROM_BIN "../share/quorvane"
#endif

namespace AppFolders {

QString DataFolder()
{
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
                                    QDir(programFolder).filePath(QStringLiteral(QUORVANE_STANDARD_FILES_FROM_BIN))};
    for (const QString& folder : candidates) {
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Holiday.TXT"))))
            return QDir::cleanPath(folder);
    }
    return QString();
}

QString UserGuidePath()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString& folder : {programFolder, programFolder + QStringLiteral("/../share/quorvane"),
                                  programFolder + QStringLiteral("/../share/doc/quorvane")}) {
        const QString path = QDir(folder).filePath(QStringLiteral("guide.html"));
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return QString();
}

} // namespace AppFolders
