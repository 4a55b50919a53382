#include "KroZStringEx2.h"

#include <benchmark/benchmark.h>

#include <string>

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

namespace {

// A long dump built line by line at the default step, against std::string doing the same.
void BM_AppendLongText(benchmark::State& state)
{
    for (auto _ : state) {
        KroZStringEx2 s;
        for (int i = 0; i < state.range(0); ++i)
            s += "  3:0x0030000-003ffff|0x00000-0ffff| 65536  65536 NXT=\n";
        benchmark::DoNotOptimize(s.GetLength());
    }
}
BENCHMARK(BM_AppendLongText)->Arg(1000)->Arg(100000)->UseRealTime();

void BM_AppendLongTextStdString(benchmark::State& state)
{
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < state.range(0); ++i)
            s += "  3:0x0030000-003ffff|0x00000-0ffff| 65536  65536 NXT=\n";
        benchmark::DoNotOptimize(s.size());
    }
}
BENCHMARK(BM_AppendLongTextStdString)->Arg(1000)->Arg(100000)->UseRealTime();

}  // namespace
