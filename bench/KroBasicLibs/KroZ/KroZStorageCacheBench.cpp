#include "KroZStorageCache.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "KroZStorageMemory.h"

namespace {

std::vector<uint8_t> const& Data()
{
    static const std::vector<uint8_t> data(1 << 20, 0x41);
    return data;
}

// Byte-by-byte parsing: one buffer access per byte, one wrapped read per buffer.
void BM_CacheGetC(benchmark::State& state)
{
    auto sizeKiB = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        KroZStorageMemBrowse view(Data().data(), static_cast<uint32_t>(Data().size()));
        KroZStorageCache cache(&view, sizeKiB, false);
        int64_t sum = 0;
        for (int32_t c = cache.GetC(); c >= 0; c = cache.GetC()) {
            sum += c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Data().size()));
}
BENCHMARK(BM_CacheGetC)->Arg(0)->Arg(1)->Arg(10);

// The growable block's writes of small values, as the container and metadata writers do.
void BM_MemoryWriteSmallValues(benchmark::State& state)
{
    for (auto _ : state) {
        KroZStorageMemoryWrite s;
        for (int32_t i = 0; i < 65536; ++i) {
            s.Write_INT32S(i);
        }
        benchmark::DoNotOptimize(s.GetPointer());
    }
    state.SetBytesProcessed(state.iterations() * 65536 * 4);
}
BENCHMARK(BM_MemoryWriteSmallValues);

}  // namespace
