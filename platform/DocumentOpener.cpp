#include "DocumentOpener.h"

#include <QFileInfo>
#include <QFile>

// GIO names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

bool TGioDocumentOpener::Open(const QString& filePath)
{
    const QByteArray path = QFile::encodeName(QFileInfo(filePath).absoluteFilePath());
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.constData(), nullptr, &error);
    if (!uri) {
        g_clear_error(&error);
        return false;
    }
    // The program inherits this process's environment (display, locale); GIO
    // spawns it detached, so this returns once it has started.
    const gboolean launched = g_app_info_launch_default_for_uri(uri, nullptr, &error);
    g_clear_error(&error);
    g_free(uri);
    return launched;
}
