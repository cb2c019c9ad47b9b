// quorvane-count: counts working and rest days from the command line.

#include "Clock.h"
#include "CountTool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const TSystemClock clock;
    TCountTool tool(clock, stdout, stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return tool.Run(arguments);
}
