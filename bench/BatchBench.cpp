// The batch counter without the process around it: 100,000 random periods
// over 1950..2049 (the mix of bench/batch_vs_numpy.py) counted from memory
// with the standard files, output thrown away; and the pieces of the work
// (date parsing, the count, number formatting) on their own.

#include "BatchCounter.h"
#include "DefinitionLoader.h"
#include "RestDayQueries.h"
#include "SilentMessageBoxes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int PeriodCount = 100000;

struct TBatchFixture {
    std::unique_ptr<TCalendarModel> Model = std::make_unique<TCalendarModel>();
    std::string Input;
    TBatchFixture()
    {
        TDefinitionLines lines;
        TSilentMessageBoxes silent;
        LoadDefinitionFiles(*Model, lines, DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)), silent,
                            DefinitionCollator());
        std::mt19937 random(20261216);
        const TDate first = SerialFromYmd(1950, 1, 1);
        std::uniform_int_distribution<int> day(first.Serial(), SerialFromYmd(2049, 12, 31).Serial());
        Input = "from,to\n";
        char line[32];
        for (int i = 0; i < PeriodCount; ++i) {
            const TYmd a = YmdFromSerial(TDate{day(random)});
            const TYmd b = YmdFromSerial(TDate{day(random)});
            std::snprintf(line, sizeof line, "%04d-%02d-%02d,%04d-%02d-%02d\n", a.Year, a.Month, a.Day, b.Year,
                          b.Month, b.Day);
            Input += line;
        }
    }
};

TBatchFixture& Fixture()
{
    static TBatchFixture fixture;
    return fixture;
}

void RunBatch(benchmark::State& state, bool json)
{
    TBatchFixture& f = Fixture();
    std::FILE* devNull = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        TBatchCounter::TOptions options;
        options.Json = json;
        TBatchCounter counter(*f.Model, options, {}, {}, devNull, stderr);
        // In blocks of 1 MiB, as the tool reads its input.
        for (std::size_t i = 0; i < f.Input.size(); i += std::size_t{1} << 20)
            counter.Feed(std::string_view(f.Input).substr(i, std::size_t{1} << 20));
        counter.Finish();
    }
    state.SetItemsProcessed(state.iterations() * PeriodCount);
    std::fclose(devNull);
}

void BM_BatchCsv(benchmark::State& state)
{
    RunBatch(state, false);
}
BENCHMARK(BM_BatchCsv)->Unit(benchmark::kMillisecond);

void BM_BatchJsonLines(benchmark::State& state)
{
    RunBatch(state, true);
}
BENCHMARK(BM_BatchJsonLines)->Unit(benchmark::kMillisecond);

// The count alone, for the same random periods, once every year is computed.
void BM_CountOnly(benchmark::State& state)
{
    TBatchFixture& f = Fixture();
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> day(SerialFromYmd(1950, 1, 1).Serial(), SerialFromYmd(2049, 12, 31).Serial());
    std::vector<std::pair<TDate, TDate>> periods(PeriodCount);
    for (auto& p : periods) {
        const TDate a{day(random)};
        const TDate b{day(random)};
        p = {std::min(a, b), std::max(a, b)};
    }
    for (auto _ : state)
        for (const auto& p : periods)
            benchmark::DoNotOptimize(CountRestDays(*f.Model, p.first, p.second, false));
    state.SetItemsProcessed(state.iterations() * PeriodCount);
}
BENCHMARK(BM_CountOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
