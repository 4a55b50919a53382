#include "KroZCRC32.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_CalcCRC32(benchmark::State& state)
{
    std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0xA5);
    for (auto _ : state)
        benchmark::DoNotOptimize(KroZCRC32::CalcCRC32(data.data(), static_cast<int>(data.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CalcCRC32)->Arg(64)->Arg(65536);

}  // namespace
