// The parallel merge sort of one million items against std::stable_sort, on the pool and alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "KroYThreadService.h"
#include "KroZMergeSort.h"

namespace {

constexpr int kItems = 1000000;

std::vector<int> RandomItems()
{
    std::mt19937 random(42);
    std::vector<int> items(kItems);
    for (int& item : items)
        item = static_cast<int>(random());
    return items;
}

int CompareInts(const int* pA, const int* pB, void*)
{
    return *pA < *pB ? -1 : (*pA > *pB ? 1 : 0);
}

void BM_StableSort(benchmark::State& state)
{
    const std::vector<int> original = RandomItems();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> items = original;
        state.ResumeTiming();
        std::stable_sort(items.begin(), items.end());
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_StableSort)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 0: workers of the pool (0: no pool); argument 1: the smallest run.
void BM_MergeSort(benchmark::State& state)
{
    const int nWorkers = static_cast<int>(state.range(0));
    if (nWorkers > 0) {
        auto* pPool = new KroYThreadService;
        KroYThreadService::m_sptheKroYThreadService.Set(pPool);
        KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(KroYThreadService::m_sptheKroYThreadService);
        pPool->Start(nWorkers);
    }
    const std::vector<int> original = RandomItems();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> items = original;
        state.ResumeTiming();
        KroZSort<int, KroZList> sort(CompareInts, nullptr);
        benchmark::DoNotOptimize(sort.MergeSortT(items.data(), kItems, static_cast<int>(state.range(1)), -1, nullptr));
    }
    KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(nullptr, 0);
    KroYThreadService::m_sptheKroYThreadService.ReleaseAndSet(nullptr, 0);
}
BENCHMARK(BM_MergeSort)
    ->Args({0, 64})
    ->Args({16, 64})
    ->Args({16, 4096})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
