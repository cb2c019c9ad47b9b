// quorvane-count: counts working and rest days from the command line.

#include "Clock.h"
#include "CountTool.h"
#include "PageModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    // Each argument as given: QCoreApplication::arguments() drops a leading
    // U+FEFF, which may begin a name in Day.TXT.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::System,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        arguments.append(decoder(QByteArrayView(argv[i])));
    }
    // Only the calendar command draws: a command line with that word loads
    // the drawing module, whose application object brings Qt Gui on the
    // offscreen platform (no display needed); every other starts on Qt Core
    // alone. (A value that merely reads "calendar" costs that start-up and
    // changes nothing else.)
    TPageModule pageModule;
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    std::vector<char*> drawingArgv(argv, argv + argc);
    drawingArgv.push_back(platformOption);
    drawingArgv.push_back(offscreen);
    drawingArgv.push_back(nullptr);
    int drawingArgc = argc + 2;
    std::unique_ptr<QCoreApplication> app;
    if (arguments.contains(QStringLiteral("calendar")) &&
        pageModule.Load(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()))
        app.reset(pageModule.MakeApplication(drawingArgc, drawingArgv.data()));
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    const TSystemClock clock;
    TCountTool tool(clock, stdout, stderr);
    tool.SetPageModule(&pageModule);
    return tool.Run(arguments);
}
