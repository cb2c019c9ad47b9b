#include "Commands.h"

#include "CommandContext.h"
#include "BatchCounter.h"
#include "Session.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

int RunBatchCommand(TCommandContext& context, const TCommandOptions& options)
{
    std::FILE* input = stdin;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
    // No --input, or "-", is standard input.
    const bool standardInput = options.InputPath.isEmpty() || options.InputPath == QStringLiteral("-");
    if (!standardInput) {
        opened.reset(std::fopen(QFile::encodeName(options.InputPath).constData(), "rb"));
        if (!opened)
            return context.Fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(options.InputPath),
                                                     SystemErrorText(errno)));
        input = opened.get();
    }
    const QString source =
        standardInput ? QStringLiteral("標準入力") : QDir::toNativeSeparators(options.InputPath);
    // Blocks of 1 MiB are read and written without the streams' own buffers in between.
    std::setvbuf(input, nullptr, _IONBF, 0);
    std::setvbuf(context.Out(), nullptr, _IONBF, 0);
    std::vector<char> block(std::size_t{1} << 20);
    // The first block is read before anything is written: an input that
    // cannot be read (a folder) gives its error and no output.
    std::size_t n = std::fread(block.data(), 1, block.size(), input);
    bool readFailed = n < block.size() && std::ferror(input) != 0;
    int readError = errno;
    if (readFailed && n == 0)
        return context.Fail(QStringLiteral("%1 を読めません: %2").arg(source, SystemErrorText(readError)));
    if (!context.LoadRules())
        return 2;
    TBatchCounter::TOptions batchOptions;
    batchOptions.CountStartDay = options.CountStartDay;
    batchOptions.Json = options.Json;
    batchOptions.Era = options.Era;
    batchOptions.After = options.After;
    batchOptions.NoHeader = options.NoHeader;
    batchOptions.Source = standardInput ? QStringLiteral("-") : QDir::toNativeSeparators(options.InputPath);
    // Workers on the processors this process may run on (its affinity): on
    // two or three as many as there are, sharing one with the reading and
    // writing thread; from four on that thread keeps a processor of its own,
    // which it then needs to keep up (three workers beside it on four
    // processors take 0.87 of the time of four), and up to four: beyond that
    // they wait for the reading and writing (bench/batch_vs_numpy.py).
    if (const int processors = QThread::idealThreadCount(); processors > 1)
        batchOptions.Workers = processors >= 4 ? std::min(processors - 1, 4) : processors;
    TBatchCounter counter(
        context.Session().Model(), batchOptions,
        [&context](const QString& text, TDate& date, QString& reason) {
            QString name;
            return context.ResolveDate(text, date, name, &reason);
        },
        [&context](const QString& text) { return context.Session().IsKnownName(text); }, context.Out(), context.Err());
    while (true) {
        counter.Feed(std::string_view(block.data(), n));
        if (counter.InputStopped()) {
            counter.Finish();
            return context.Fail(QStringLiteral("%1:%2: 改行がないまま %3 MB を超えました。"
                                               "行ごとの入力ではないため、読むのをやめます。")
                                    .arg(batchOptions.Source)
                                    .arg(counter.LineCount())
                                    .arg(TBatchLineReader::MaxUnendedBytes >> 20));
        }
        if (n < block.size())
            break;
        n = std::fread(block.data(), 1, block.size(), input);
        readFailed = n < block.size() && std::ferror(input) != 0;
        readError = errno;
    }
    counter.Finish();
    if (readFailed)
        return context.Fail(QStringLiteral("%1 を読めません: %2").arg(source, SystemErrorText(readError)));
    if (counter.WriteFailed())
        return context.Fail(QStringLiteral("出力を書けません: %1").arg(SystemErrorText(errno)));
    if (!context.Session().NamedDatesProblem().isEmpty())
        return 2; // the lines with names are reported; the unreadable file decides the status
    return counter.BadLineCount() > 0 ? 1 : 0;
}
