#include "DocumentOpener.h"

#include "GioLibrary.h"

#include <QFileInfo>
#include <QFile>

TGioDocumentOpener::TGioDocumentOpener()
    : m_gio(std::make_unique<TGioLibrary>())
{
}

TGioDocumentOpener::~TGioDocumentOpener() = default;

TOpenOutcome TGioDocumentOpener::Open(const QString& filePath)
{
    const TGioFunctions* gio = m_gio->Functions();
    if (!gio)
        return TOpenOutcome::NoProgram;
    const QByteArray path = QFile::encodeName(QFileInfo(filePath).absoluteFilePath());
    GFile* file = gio->FileNewForPath(path.constData());
    // The handler g_app_info_launch_default_for_uri would pick for a local file.
    GAppInfo* app = gio->FileQueryDefaultHandler(file, nullptr, nullptr);
    if (!app) {
        gio->ObjectUnref(file);
        return TOpenOutcome::NoProgram;
    }
    // The program inherits this process's environment (display, locale); GIO
    // spawns it detached, so this returns once it has started. GIO also puts
    // a terminal program into a terminal emulator, and fails when it finds none.
    GList* files = g_list_append(nullptr, file);
    GError* error = nullptr;
    const gboolean launched = gio->AppInfoLaunch(app, files, nullptr, &error);
    g_clear_error(&error);
    g_list_free(files);
    gio->ObjectUnref(app);
    gio->ObjectUnref(file);
    return launched ? TOpenOutcome::Opened : TOpenOutcome::NotStarted;
}
