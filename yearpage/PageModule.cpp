// The drawing module of quorvane-count (PageModuleEntry.h): the year page's
// writers behind two C entry points, loaded for the calendar command alone.

#include "PageModuleEntry.h"
#include "YearPageWriter.h"

#include <QGuiApplication>

namespace {

QtMessageHandler g_previousHandler = nullptr;

// While the platform is chosen, Qt looks for a Wayland socket in
// XDG_RUNTIME_DIR and warns when the variable is unset (cron, ssh, a
// container): nothing the offscreen platform needs, so not for the user.
void QuietPlatformChoice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    g_previousHandler(type, context, message);
}

} // namespace

extern "C" Q_DECL_EXPORT QCoreApplication* QuorvanePageApplication2(int& argc, char** argv)
{
    g_previousHandler = qInstallMessageHandler(QuietPlatformChoice);
    QCoreApplication* application = new QGuiApplication(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    return application;
}

extern "C" Q_DECL_EXPORT bool QuorvanePageWrite2(const TYearPageContent& content, const TPageSetup& setup,
                                                 TPageFormat format, const QString& path, QString& problem)
{
    return WriteYearPageFile(content, setup, format, path, problem);
}

// The entry points keep the types the program calls them through.
static_assert(std::is_same_v<decltype(&QuorvanePageApplication2), TPageApplicationEntry>);
static_assert(std::is_same_v<decltype(&QuorvanePageWrite2), TPageWriteEntry>);
