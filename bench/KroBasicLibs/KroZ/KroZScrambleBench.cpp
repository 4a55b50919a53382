#include <benchmark/benchmark.h>

#include <vector>

#include "KroZScramble.h"

namespace {

void BM_ScrambleChunk(benchmark::State& state)
{
    std::vector<uint8_t> chunk(static_cast<size_t>(state.range(0)), 0x5A);
    KroZScramble scramble;
    scramble.SetPassword("bench");
    for (auto _ : state) {
        scramble.Scramble(chunk.data(), static_cast<int>(chunk.size()), 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScrambleChunk)->Arg(1 << 12)->Arg(KroZScramble::kChunkBytes);

}  // namespace
