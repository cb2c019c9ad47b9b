// Quorvane: counts the working days and rest days of a period.

#include "AppController.h"
#include "AppFolders.h"
#include "Clock.h"
#include "DocumentOpener.h"
#include "FileAssociations.h"
#include "MainWindow.h"
#include "Program.h"
#include "ProgramIcon.h"
#include "QtMessageBoxes.h"
#include "QtTranslations.h"
#include "SingleInstance.h"
#include "WindowActivation.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QStyle>

#include <memory>

namespace {

// Height of one line of a popup menu, in pixels.
int MenuLineHeight()
{
    QMenu menu;
    const int margin = menu.style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, &menu);
    return QFontMetrics(menu.font()).height() + 2 * std::max(margin, 2);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title, and each
    // window's title is exactly its own caption.
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setWindowIcon(ProgramIcon());
    // Ties the window to its desktop entry (taskbar icon and name, startup
    // notification); WM_CLASS stays "quorvane", "Quorvane".
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kelmbrat.Quorvane"));
    InstallQtTranslations(app);

    TQtMessageBoxes messages;
    // One copy per data folder: a later start brings the running window
    // forward and ends. A start never ends without a window or a message.
    TSingleInstance instance;
    // On Wayland the running copy needs the token this start was launched
    // with to take the focus.
    switch (instance.Claim(WindowActivation::TokenOfThisStart())) {
    case TSingleInstance::TClaim::Claimed:
        break;
    case TSingleInstance::TClaim::RunningCopy:
        return 0;
    case TSingleInstance::TClaim::Unreachable:
        // Said in the box, and on the terminal it was started from; the
        // start failed, so its launcher (a script, a desktop) learns it too.
        qWarning("Quorvane: %s", qUtf8Printable(instance.Problem()));
        messages.Warning(instance.Problem());
        return 1;
    case TSingleInstance::TClaim::Unguarded:
        messages.Warning(instance.Problem() +
                         QStringLiteral("\nQuorvane を続けて起動しますが、ほかに起動した Quorvane を検出できません。"
                                        "設定は最後に終了したものが保存されます。"));
        break;
    }

    const TSystemClock clock;
    const TGioFileAssociations associations;
    const QScreen* screen = QGuiApplication::primaryScreen();
    TProgramServices services{messages,
                           clock,
                           associations,
                           AppFolders::DataFolder(),
                           AppFolders::StandardFilesFolder(),
                           screen ? screen->geometry().height() : 768};
    // Measured by the window once it is shown: the first font metrics load the
    // font database, which the window's texts load after it is mapped.
    services.MeasureMenuLineHeight = MenuLineHeight;
    services.ShowWhileBuilding = true;
    TGioDocumentOpener opener;
    services.Opener = &opener;
    // The settings file of earlier versions moves from the data folder to
    // the configuration folder; when it cannot, it is used where it is.
    QString moveProblem;
    services.SettingsPath = AppFolders::MoveLegacySettings(moveProblem);
    if (!moveProblem.isEmpty())
        qWarning("Quorvane: %s", qUtf8Printable(moveProblem));
    // The session keeps the one calendar model of the process, about 1.6 MB.
    TProgram program(services);
    TMainWindow& form = program.Window();
    messages.SetParent(&form);
    const TAppController controller(program, opener, QStringLiteral(QUORVANE_VERSION), AppFolders::UserGuidePath());
    QObject::connect(&instance, &TSingleInstance::RaiseRequested, &form, &TMainWindow::BringToFront);
    form.show();
    return QApplication::exec();
}
