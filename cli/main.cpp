// quorvane-count: counts working and rest days from the command line.

#include "Clock.h"
#include "CountTool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Messages about a file go to stderr one line each; a file of a million
    // bad lines must not cost a million writes. Print flushes them before
    // every line of output, so they still come first.
    static char errorBuffer[1 << 16];
    std::setvbuf(stderr, errorBuffer, _IOFBF, sizeof errorBuffer);
    const TSystemClock clock;
    TCountTool tool(clock, stdout, stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return tool.Run(arguments);
}
