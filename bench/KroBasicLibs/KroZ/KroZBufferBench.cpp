#include "KroZBuffer.h"

#include <benchmark/benchmark.h>

namespace {

// Inline arrays never reach the heap or the statistics; larger ones pay for both.
void BM_AlignedNewDelete(benchmark::State& state)
{
    auto count = static_cast<int32_t>(state.range(0));
    KroZBufferAligned<char, 128> buffer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buffer.NewFunc(count, 1));
        buffer.DeleteFunc();
    }
}
BENCHMARK(BM_AlignedNewDelete)->Arg(64)->Arg(1024)->Arg(65536);

}  // namespace
