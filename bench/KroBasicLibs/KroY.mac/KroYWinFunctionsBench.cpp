#include "KroYWinFunctions.h"

#include <benchmark/benchmark.h>

// The engine compares short texts (extensions, settings keys, path names) this way, about 80
// call sites, many of them in loops over settings.
static void BM_StricmpShortKeys(benchmark::State& state)
{
    const char* keys[] = {"WhiteBalance", "whitebalance", "Exposure", "EXPOSURE", ".JPG", ".jpg"};
    int sum = 0;
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < std::size(keys); i += 2)
            sum += stricmp(keys[i], keys[i + 1]);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StricmpShortKeys);
