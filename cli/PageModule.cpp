/*
 * Finds the drawing module, loads it and keeps its two entry points for later use.
 */
#include "PageModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

bool TPageModule::Load(const QString& programFolder)
{
    // Tried in order: beside the program, then in the modules folder given at build time relative
    // to it. The first file that exists decides; if it fails to load or lacks an entry point, the
    // second is not tried.
    const QStringList candidates{
        programFolder + u'/' + QLatin1String(kPageModuleFileName),
        QDir::cleanPath(programFolder + QStringLiteral("/" QUORVANE_MODULES_FROM_BIN "/") +
                        QLatin1String(kPageModuleFileName))};
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        // Not unloaded: the application object it makes lives to the end.
        QLibrary library(path);
        if (!library.load()) {
            m_problem = QStringLiteral("描画モジュール %1 を読み込めません: %2").arg(path, library.errorString());
            return false;
        }
        const auto application =
            reinterpret_cast<TPageApplicationEntry>(library.resolve(kPageApplicationEntryName));
        const auto write = reinterpret_cast<TPageWriteEntry>(library.resolve(kPageWriteEntryName));
        if (application == nullptr || write == nullptr) {
            m_problem = QStringLiteral("描画モジュール %1 はこの版のものではありません。").arg(path);
            return false;
        }
        // Set only once both entries are found, so a failed Load never leaves one of them changed
        // without the other.
        m_application = application;
        m_write = write;
        return true;
    }
    m_problem = QStringLiteral("描画モジュール %1 が見つかりません。").arg(candidates.join(QStringLiteral("、")));
    return false;
}
