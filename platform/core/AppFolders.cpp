#include "AppFolders.h"

#include "PrivateFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

QString ConfigFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("quorvane")) +
           u'/';
}

QString SettingsPath()
{
    return ConfigFolder() + QStringLiteral("Quorvane.INI");
}

QString LegacySettingsPath()
{
    return DataFolder() + QStringLiteral("Quorvane.INI");
}

QString SettingsPathToRead()
{
    const QString path = SettingsPath();
    const QString legacy = LegacySettingsPath();
    return !QFileInfo::exists(path) && QFileInfo::exists(legacy) ? legacy : path;
}

QString MoveLegacySettings(QString& problem)
{
    problem.clear();
    const QString path = SettingsPath();
    const QString legacy = LegacySettingsPath();
    const bool hasLegacy = QFileInfo::exists(legacy) && !QFileInfo::exists(path);
    // The folder the settings are written into, the user's alone (0700).
    if (!PrivateFolders::CreatePath(ConfigFolder())) {
        problem = QStringLiteral("フォルダー \"%1\" を作成できません。").arg(ConfigFolder());
        return hasLegacy || !QFileInfo::exists(path) ? legacy : path;
    }
    if (!hasLegacy)
        return path;
    QFile file(legacy);
    if (!file.rename(path)) {
        problem = QStringLiteral("設定ファイル \"%1\" を \"%2\" に移せません。%3").arg(legacy, path, file.errorString());
        return legacy;
    }
    return path;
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

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace AppFolders

QString AppFolders::DownloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}
