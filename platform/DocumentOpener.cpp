#include "DocumentOpener.h"

#include <QFileInfo>
#include <QFile>

// GIO names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

TOpenOutcome TGioDocumentOpener::Open(const QString& filePath)
{
    const QByteArray path = QFile::encodeName(QFileInfo(filePath).absoluteFilePath());
    GFile* file = g_file_new_for_path(path.constData());
    // The handler g_app_info_launch_default_for_uri would pick for a local file.
    GAppInfo* app = g_file_query_default_handler(file, nullptr, nullptr);
    if (!app) {
        g_object_unref(file);
        return TOpenOutcome::NoProgram;
    }
    // The program inherits this process's environment (display, locale); GIO
    // spawns it detached, so this returns once it has started. GIO also puts
    // a terminal program into a terminal emulator, and fails when it finds none.
    GList* files = g_list_append(nullptr, file);
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch(app, files, nullptr, &error);
    g_clear_error(&error);
    g_list_free(files);
    g_object_unref(app);
    g_object_unref(file);
    return launched ? TOpenOutcome::Opened : TOpenOutcome::NotStarted;
}
