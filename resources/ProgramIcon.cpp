#include "ProgramIcon.h"

// The icons are compiled into this static library; a resource that nothing
// refers to is dropped by the linker, so it is registered explicitly.
static void RegisterIconResources()
{
    Q_INIT_RESOURCE(icons);
}

QIcon ProgramIcon()
{
    static const bool registered = (RegisterIconResources(), true);
    (void)registered;
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/quorvane-%1.png").arg(size), QSize(size, size));
    return icon;
}
