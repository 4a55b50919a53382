#include "KroZRectList.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A redraw-like region: many overlapping rectangles united into few pieces.
void BM_KroZRectListUnite(benchmark::State& state)
{
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> pos(0, 2000), size(10, 300);
    KroZRectList src;
    for (int i = 0; i < state.range(0); ++i) {
        const int x = pos(rng), y = pos(rng);
        src.InsBottom({x, y, x + size(rng), y + size(rng)});
    }
    for (auto _ : state) {
        KroZRectList dst;
        KroZRectList::Unite(&dst, src);
        benchmark::DoNotOptimize(dst.GetNum());
    }
}
BENCHMARK(BM_KroZRectListUnite)->Arg(8)->Arg(32)->Arg(128);

void BM_KroZRectListAddExclude(benchmark::State& state)
{
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> pos(0, 1000), size(10, 200);
    for (auto _ : state) {
        KroZRectList list;
        for (int i = 0; i < 64; ++i) {
            const int x = pos(rng), y = pos(rng);
            if (i % 3 == 2)
                list.ExcludeRect({x, y, x + size(rng), y + size(rng)});
            else
                list.AddRect({x, y, x + size(rng), y + size(rng)});
        }
        benchmark::DoNotOptimize(list.GetNum());
    }
}
BENCHMARK(BM_KroZRectListAddExclude);

} // namespace
