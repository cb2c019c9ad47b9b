/*
 * Builds per-user paths from the desktop's standard locations and the environment, and chooses
 * between candidates by what is on the disk. Nothing is cached, so an answer can change once a
 * file is moved or a folder is made. MoveLegacySettings is the one function here that changes the
 * disk; after it succeeds, SettingsPathToRead finds the file in its new place. The lock paths
 * depend on the data folder, so that copies sharing it meet at the same lock.
 */
#include "AppFolders.h"

#include "PrivateFolders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

// The installed standard-files folder relative to the installed program's
// folder; the build passes it from the install layout.
#ifndef QUORVANE_STANDARD_FILES_FROM_BIN
#define QUORVANE_STANDARD_FILES_FROM_BIN "../share/quorvane"
#endif

namespace AppFolders {

QString DataFolder()
{
    // filePath() adds no separator at the end; it is appended here because callers join a file
    // name straight on.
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
    // With neither file present this gives the new path, so the caller must cope with a file that
    // does not exist.
    return !QFileInfo::exists(path) && QFileInfo::exists(legacy) ? legacy : path;
}

QString MoveLegacySettings(QString& problem)
{
    // Cleared first, so that an empty problem on return means success.
    problem.clear();
    const QString path = SettingsPath();
    const QString legacy = LegacySettingsPath();
    const bool hasLegacy = QFileInfo::exists(legacy) && !QFileInfo::exists(path);
    // The folder the settings are written into, the user's alone (0700).
    if (!PrivateFolders::CreatePath(ConfigFolder())) {
        problem = QStringLiteral("フォルダー \"%1\" を作成できません。").arg(ConfigFolder());
        // The new path is returned only if a file is already there; otherwise the legacy path,
        // since a new file has no folder to go into.
        return hasLegacy || !QFileInfo::exists(path) ? legacy : path;
    }
    if (!hasLegacy)
        return path;
    QFile file(legacy);
    // QFile::rename() does not overwrite, so a settings file that appears at the new path after
    // the check above is kept.
    if (!file.rename(path)) {
        problem = QStringLiteral("設定ファイル \"%1\" を \"%2\" に移せません。%3").arg(legacy, path, file.errorString());
        return legacy;
    }
    return path;
}

namespace {

// A runtime folder fit for the lock: the folder itself (lstat: a link never
// counts), this user's, mode 0700.
bool IsRuntimeFolder(const QString& path)
{
    struct stat info {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Only the permission bits are compared: 0700 passes, 0750 does not.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

} // namespace

QStringList InstanceLockPaths()
{
    return InstanceLockPaths(QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")),
                             QStringLiteral("/run/user/%1").arg(::getuid()), DataFolder());
}

QStringList InstanceLockPaths(const QString& runtimeVariable, const QString& loginRuntimeFolder,
                              const QString& dataFolder)
{
    // The data folder as every copy names it, however its path was spelt.
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist yet; the cleaned absolute path
    // then stands in.
    const QString data = canonical.isEmpty() ? QDir::cleanPath(QDir(dataFolder).absolutePath()) : canonical;
    // The key keeps locks of different data folders apart within one runtime folder.
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(data), QCryptographicHash::Sha256).toHex().left(12));
    const auto inRuntime = [&key](const QString& folder) {
        return QFileInfo(folder).canonicalFilePath() + QStringLiteral("/quorvane/KELMBRAT-Quorvane-") + key + QStringLiteral(".lock");
    };
    QStringList paths{IsRuntimeFolder(loginRuntimeFolder) ? inRuntime(loginRuntimeFolder)
                                                          : data + QStringLiteral("/KELMBRAT-Quorvane.lock")};
    // Both paths are canonical, so a variable of "/run/user/1000/" adds no second lock beside
    // "/run/user/1000".
    if (IsRuntimeFolder(runtimeVariable) && !paths.contains(inRuntime(runtimeVariable)))
        paths.append(inRuntime(runtimeVariable));
    return paths;
}

QString StandardFilesFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QStringList candidates = {programFolder,
                                    QDir(programFolder).filePath(QStringLiteral(QUORVANE_STANDARD_FILES_FROM_BIN))};
    for (const QString& folder : candidates) {
        // Holiday.TXT alone marks the folder; the program's own folder is tried first.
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
        // A folder named guide.html does not count. cleanPath() turns
        // "/usr/bin/../share/quorvane/guide.html" into "/usr/share/quorvane/guide.html".
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return QString();
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt gives an empty string when it cannot determine the location.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace AppFolders

QString AppFolders::DownloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}
