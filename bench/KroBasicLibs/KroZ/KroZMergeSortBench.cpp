// The parallel merge sort of one million integers against std::stable_sort of the same items in
// the same run, alone and on the pool. Each iteration sorts a fresh copy with each, in
// alternating order; the reported time is the merge sort's. speed_vs_stable_sort is
// std::stable_sort's time over the merge sort's (above 1: the merge sort is faster);
// speed_vs_stable_sort_same_compare measures against std::stable_sort calling the same comparison
// function through a pointer, as the merge sort must.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// Keeps the compiler from seeing through the pointer, as it cannot in the merge sort.
int (*volatile g_pCompare)(const int*, const int*, void*) = CompareInts;

template <class Sort>
double Timed(std::vector<int> const& original, Sort&& sort)
{
    std::vector<int> items = original;
    const auto start = std::chrono::steady_clock::now();
    sort(items);
    benchmark::DoNotOptimize(items.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Argument 0: workers of the pool (0: no pool); argument 1: the smallest run.
void BM_MergeSortVsStableSort(benchmark::State& state)
{
    const int nWorkers = static_cast<int>(state.range(0));
    const int nRun = static_cast<int>(state.range(1));
    if (nWorkers > 0) {
        auto* pPool = new KroYThreadService;
        KroYThreadService::m_sptheKroYThreadService.Set(pPool);
        KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(KroYThreadService::m_sptheKroYThreadService);
        pPool->Start(nWorkers);
    }
    const std::vector<int> original = RandomItems();
    double stable = 0;
    double stableSameCompare = 0;
    double merge = 0;
    int16_t result = 0;
    bool bMergeFirst = false;
    for (auto _ : state) {
        double seconds = 0;
        const auto mergeSort = [&] {
            seconds = Timed(original, [&](std::vector<int>& items) {
                KroZSort<int, KroZList> sort(CompareInts, nullptr);
                result |= sort.MergeSortT(items.data(), kItems, nRun, -1, nullptr);
            });
        };
        if (bMergeFirst)
            mergeSort();
        stable += Timed(original, [](std::vector<int>& items) { std::stable_sort(items.begin(), items.end()); });
        stableSameCompare += Timed(original, [](std::vector<int>& items) {
            auto* pCompare = g_pCompare;
            std::stable_sort(items.begin(), items.end(), [pCompare](int a, int b) { return pCompare(&a, &b, nullptr) < 0; });
        });
        if (!bMergeFirst)
            mergeSort();
        bMergeFirst = !bMergeFirst;
        merge += seconds;
        state.SetIterationTime(seconds);
    }
    if (result != 0)
        state.SkipWithError("the merge sort failed");
    state.counters["speed_vs_stable_sort"] = stable / merge;
    state.counters["speed_vs_stable_sort_same_compare"] = stableSameCompare / merge;
    KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(nullptr, 0);
    KroYThreadService::m_sptheKroYThreadService.ReleaseAndSet(nullptr, 0);
}
BENCHMARK(BM_MergeSortVsStableSort)
    ->ArgNames({"workers", "run"})
    ->Args({0, 64})
    ->Args({0, 4096})
    ->Args({16, 64})
    ->Args({16, 4096})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
