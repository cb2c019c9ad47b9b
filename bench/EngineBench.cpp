// Period counts over the realistic rule set: national holidays of Japan from
// 1948 with equinox days, Sunday plus second and fourth Saturday, the year-end
// holidays 12/29-1/3 and one work pattern.

#include "CalendarModel.h"
#include "RestDayQueries.h"
#include "RuleBuilders.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

void BM_WholeRangeFirstCount(benchmark::State& state)
{
    auto model = std::make_unique<TCalendarModel>();
    for (auto _ : state) {
        state.PauseTiming();
        // Loaded anew for each iteration, outside the timing, so that every timed count starts
        // from fresh rules; otherwise only the first iteration would measure a first count.
        rules::LoadRealisticRules(*model);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CountRestDays(*model, FirstDate, LastDate, false));
    }
}
BENCHMARK(BM_WholeRangeFirstCount)->Unit(benchmark::kMillisecond);

void BM_WholeRangeRecount(benchmark::State& state)
{
    auto model = std::make_unique<TCalendarModel>();
    rules::LoadRealisticRules(*model);
    // An untimed count over the whole range first, so the loop measures only repeated counts on a
    // model that has already worked out its years.
    CountRestDays(*model, FirstDate, LastDate, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountRestDays(*model, FirstDate, LastDate, false));
}
BENCHMARK(BM_WholeRangeRecount)->Unit(benchmark::kNanosecond);

void BM_RandomPeriodRecount(benchmark::State& state)
{
    auto model = std::make_unique<TCalendarModel>();
    rules::LoadRealisticRules(*model);
    CountRestDays(*model, FirstDate, LastDate, false);
    // The fixed seed gives the same periods on every run, which keeps results comparable.
    std::mt19937 rng(42);
    const TDate lo = SerialFromYmd(1900, 1, 1), hi = SerialFromYmd(2100, 12, 31);
    std::uniform_int_distribution<int> pick(lo.Serial(), hi.Serial());
    std::vector<std::pair<TDate, TDate>> periods(4096);
    for (auto& p : periods) {
        const TDate a{pick(rng)}, b{pick(rng)};
        // The two draws come in either order; the earlier one becomes the start.
        p = {std::min(a, b), std::max(a, b)};
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index and works only while the size is a power of two: 4095 stays
        // 4095, 4096 becomes 0. Change both numbers together.
        const auto& p = periods[i++ & 4095];
        // Passes true where the whole-range benchmarks pass false, so the timings differ in more
        // than the period.
        benchmark::DoNotOptimize(CountRestDays(*model, p.first, p.second, true));
    }
}
BENCHMARK(BM_RandomPeriodRecount)->Unit(benchmark::kNanosecond);

} // namespace
