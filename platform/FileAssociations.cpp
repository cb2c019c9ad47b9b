#include "FileAssociations.h"

#include <QByteArray>

// GIO names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

QString TGioFileAssociations::DefaultApplicationFor(const QString& filePath) const
{
    const QByteArray path = filePath.toUtf8();
    gboolean uncertain = FALSE;
    gchar* contentType = g_content_type_guess(path.constData(), nullptr, 0, &uncertain);
    QString result;
    if (contentType) {
        if (GAppInfo* app = g_app_info_get_default_for_type(contentType, FALSE)) {
            if (const char* exe = g_app_info_get_executable(app)) {
                gchar* full = g_find_program_in_path(exe);
                result = QString::fromUtf8(full ? full : exe);
                g_free(full);
            }
            g_object_unref(app);
        }
        g_free(contentType);
    }
    return result;
}
