// Loading the definition files: the standard set, and a very large Holiday.TXT.

#include "DefinitionLoader.h"
#include "AtomicFile.h"
#include "SilentMessageBoxes.h"
#include "TextFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

TDefinitionPaths StandardPaths()
{
    return DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
}

// Model and lines are made once and loaded again in each round, so from the second round on the
// time includes replacing an earlier load.
void BM_LoadStandardFiles(benchmark::State& state)
{
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TSilentMessageBoxes boxes;
    const QCollator collator = DefinitionCollator();
    const TDefinitionPaths paths = StandardPaths();
    for (auto _ : state)
        LoadDefinitionFiles(*model, lines, paths, boxes, collator);
    if (boxes.Count != 0)
        state.SkipWithError("the standard files gave messages");
}
BENCHMARK(BM_LoadStandardFiles)->Unit(benchmark::kMillisecond);

// 100,000 valid lines of every form.
void BM_LoadLargeHolidayFile(benchmark::State& state)
{
    QTemporaryDir dir;
    TDefinitionPaths paths = StandardPaths();
    // Only the holiday path is redirected; the other definition files stay the standard ones.
    paths[DefinitionFile::Holiday] = dir.filePath(QStringLiteral("Holiday.TXT"));
    QStringList holiday;
    // The forms use one to three of the values; arg leaves a text unchanged when it has no
    // placeholder left.
    const QStringList forms = {QStringLiteral("%1/%2/%3"), QStringLiteral("%1-*/%2/%3-%2/28"),
                               QStringLiteral("%1/%2/2Mon"), QStringLiteral("%1/%2/3Week"),
                               QStringLiteral("%1/Syunbun"), QStringLiteral("%1/%2/%3-%1/12/31,(2,-5)")};
    // For i = 5 the line is "1606/6/6-1606/12/31,(2,-5) # rule". Years run from 1601 to 2999 and
    // start again at i = 1399.
    for (int i = 0; i < 100000; ++i) {
        const int year = 1601 + i % 1399;
        const int month = 1 + i % 12;
        // Days stop at 28, so each date exists in every month and the second form's range to day
        // 28 never runs backwards.
        const int day = 1 + i % 28;
        holiday.append(QString(forms[i % forms.size()]).arg(year).arg(month).arg(day) + QStringLiteral(" # rule"));
    }
    WriteFileAtomically(paths[DefinitionFile::Holiday], EncodeTextLines(holiday, TTextEncoding::Utf8Bom));
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TSilentMessageBoxes boxes;
    const QCollator collator = DefinitionCollator();
    for (auto _ : state)
        LoadDefinitionFiles(*model, lines, paths, boxes, collator);
    if (boxes.Count != 0)
        state.SkipWithError("the large file gave messages");
    // The model is reused, so exactly 100,000 entries also show that a reload replaces the earlier
    // ones instead of adding to them.
    if (model->NationalEntries.size() != 100000)
        state.SkipWithError("not every line was read");
}
BENCHMARK(BM_LoadLargeHolidayFile)->Unit(benchmark::kMillisecond);

} // namespace
