#pragma once

#include <QLibrary>

// GIO names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

// The GIO and GObject functions that the file associations and the document
// opener call.
struct TGioFunctions {
    decltype(&::g_content_type_guess) ContentTypeGuess;
    decltype(&::g_app_info_get_default_for_type) AppInfoGetDefaultForType;
    decltype(&::g_app_info_get_executable) AppInfoGetExecutable;
    decltype(&::g_app_info_get_commandline) AppInfoGetCommandline;
    decltype(&::g_app_info_get_name) AppInfoGetName;
    decltype(&::g_app_info_launch) AppInfoLaunch;
    decltype(&::g_desktop_app_info_get_type) DesktopAppInfoGetType;
    decltype(&::g_desktop_app_info_get_filename) DesktopAppInfoGetFilename;
    decltype(&::g_desktop_app_info_get_boolean) DesktopAppInfoGetBoolean;
    decltype(&::g_file_new_for_path) FileNewForPath;
    decltype(&::g_file_query_default_handler) FileQueryDefaultHandler;
    decltype(&::g_object_unref) ObjectUnref;
    decltype(&::g_type_check_instance_is_a) TypeCheckInstanceIsA;
};

// GIO loaded when it is first asked for, not with the program: libgio and
// the libraries it brings (GObject, libmount, libblkid, libselinux, libffi)
// take about 1.5 ms to load, which every start of the window would pay for
// a look-up that only opening or editing a file makes. GLib itself comes
// with Qt Core and is linked as usual.
class TGioLibrary {
public:
    TGioLibrary() = default;
    TGioLibrary(const TGioLibrary&) = delete;
    TGioLibrary& operator=(const TGioLibrary&) = delete;

    // The functions, loaded on the first call; null when GIO cannot be
    // loaded (the desktop then associates no program with any file).
    const TGioFunctions* Functions();

private:
    QLibrary m_gio{QStringLiteral("gio-2.0"), 0};
    QLibrary m_gobject{QStringLiteral("gobject-2.0"), 0};
    TGioFunctions m_functions{};
    bool m_tried = false;
    bool m_loaded = false;
};
