#include "KroZDivU.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// One divisor serving a row of dividends, as per-pixel loops use it.
void BM_KroZDivU(benchmark::State& state)
{
    const KroZDivU div(static_cast<uint32_t>(state.range(0)));
    uint32_t sum = 0;
    for (auto _ : state) {
        for (uint32_t n = 0; n < 4096; ++n)
            sum += div.Div(n * 16411u);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_KroZDivU)->Arg(255)->Arg(65025)->Arg(7);

void BM_HardwareDivision(benchmark::State& state)
{
    volatile uint32_t divisor = static_cast<uint32_t>(state.range(0));
    uint32_t sum = 0;
    for (auto _ : state) {
        const uint32_t d = divisor;
        for (uint32_t n = 0; n < 4096; ++n)
            sum += n * 16411u / d;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_HardwareDivision)->Arg(255)->Arg(65025)->Arg(7);

} // namespace
