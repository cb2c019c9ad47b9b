/*
 * Loads GIO and GObject on demand and fills one table of function pointers, handed out whole or
 * not at all. The first attempt's outcome is kept, so callers test one pointer for null and may
 * then call any entry.
 */
#include "GioLibrary.h"

namespace {

// Resolves name from library into function; false when it is missing.
template <typename TFunction>
bool Resolve(QLibrary& library, const char* name, TFunction& function)
{
    // The cast is unchecked: name must be that of the function whose type the table entry has.
    function = reinterpret_cast<TFunction>(library.resolve(name));
    return function != nullptr;
}

} // namespace

const TGioFunctions* TGioLibrary::Functions()
{
    if (!m_tried) {
        // Set before the attempt, so a failed load is neither retried nor warned about again.
        m_tried = true;
        TGioFunctions& f = m_functions;
        // The chain stops at the first failure and leaves the later entries null, hence the
        // all-or-nothing result.
        m_loaded = m_gio.load() && m_gobject.load() &&
                   Resolve(m_gio, "g_content_type_guess", f.ContentTypeGuess) &&
                   Resolve(m_gio, "g_app_info_get_default_for_type", f.AppInfoGetDefaultForType) &&
                   Resolve(m_gio, "g_app_info_get_executable", f.AppInfoGetExecutable) &&
                   Resolve(m_gio, "g_app_info_get_commandline", f.AppInfoGetCommandline) &&
                   Resolve(m_gio, "g_app_info_get_name", f.AppInfoGetName) &&
                   Resolve(m_gio, "g_app_info_launch", f.AppInfoLaunch) &&
                   Resolve(m_gio, "g_desktop_app_info_get_type", f.DesktopAppInfoGetType) &&
                   Resolve(m_gio, "g_desktop_app_info_get_filename", f.DesktopAppInfoGetFilename) &&
                   Resolve(m_gio, "g_desktop_app_info_get_boolean", f.DesktopAppInfoGetBoolean) &&
                   Resolve(m_gio, "g_file_new_for_path", f.FileNewForPath) &&
                   Resolve(m_gio, "g_file_query_default_handler", f.FileQueryDefaultHandler) &&
                   Resolve(m_gobject, "g_object_unref", f.ObjectUnref) &&
                   Resolve(m_gobject, "g_type_check_instance_is_a", f.TypeCheckInstanceIsA);
        if (!m_loaded)
            qWarning("Quorvane: GIO cannot be loaded, no program is associated with any file: %s",
                     qUtf8Printable(m_gio.isLoaded() ? m_gobject.errorString() : m_gio.errorString()));
    }
    // Points into this object, so it must not be used after it.
    return m_loaded ? &m_functions : nullptr;
}
