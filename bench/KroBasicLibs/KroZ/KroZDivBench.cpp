#include "KroZDiv.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The exact quotient against the bare shifted product it corrects and a hardware division.
void BM_DivExact(benchmark::State& state)
{
    KroZDiv div;
    div.SetDiv(static_cast<int>(state.range(0)));
    int64_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(div.Div(x));
        x = (x + 65537) & 0xFFFFFF;
    }
}
BENCHMARK(BM_DivExact)->Arg(255)->Arg(65025);

void BM_DivShiftedProduct(benchmark::State& state)
{
    KroZDiv div;
    div.SetDiv(static_cast<int>(state.range(0)));
    const int64_t reciprocal = div.GetReciprocal();
    int64_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize((x * reciprocal) >> 31);
        x = (x + 65537) & 0xFFFFFF;
    }
}
BENCHMARK(BM_DivShiftedProduct)->Arg(255)->Arg(65025);

void BM_DivHardware(benchmark::State& state)
{
    int64_t d = state.range(0);
    benchmark::DoNotOptimize(d);
    int64_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x / d);
        x = (x + 65537) & 0xFFFFFF;
    }
}
BENCHMARK(BM_DivHardware)->Arg(255)->Arg(65025);

}  // namespace
