#include "KroZStringEx2.h"

#include <benchmark/benchmark.h>

namespace {

// Growth by the element step: a large step turns many appends into few reallocations.
void BM_AppendWithStep(benchmark::State& state)
{
    for (auto _ : state) {
        KroZStringEx2 s;
        s.SetBufferExpandStepBytes(static_cast<int>(state.range(0)));
        for (int i = 0; i < 2000; ++i)
            s += "0123456789";
        benchmark::DoNotOptimize(s.GetLength());
    }
}
BENCHMARK(BM_AppendWithStep)->Arg(64)->Arg(262144);

} // namespace
