// quorvane-count: counts working and rest days from the command line.

#include "Clock.h"
#include "CountTool.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const TSystemClock clock;
    TCountTool tool(clock, stdout, stderr);
    // Each argument as given: QCoreApplication::arguments() drops a leading
    // U+FEFF, which may begin a name in Day.TXT.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::System,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        arguments.append(decoder(QByteArrayView(argv[i])));
    }
    return tool.Run(arguments);
}
