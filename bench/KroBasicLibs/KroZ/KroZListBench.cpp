#include "KroZList.h"
#include "KroZQuickSort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

class Node : public KroZListElement {};

// Index walks 0 .. n-1 cost one step each: the time per element should not grow with n.
void BM_ListForwardIndexWalk(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    KroZListPtr<Node> list;
    list.SetDeleteElements(1);
    for (int i = 0; i < n; ++i)
        list.InsBottom(new Node);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(list.Get(i));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListForwardIndexWalk)->Range(64, 16384);

// Random indexes walk from the nearer end or the cursor: up to n/2 steps each.
void BM_ListRandomIndex(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    KroZListPtr<Node> list;
    list.SetDeleteElements(1);
    for (int i = 0; i < n; ++i)
        list.InsBottom(new Node);
    std::mt19937 rng(1);
    std::vector<int> indexes(1024);
    for (int& i : indexes)
        i = static_cast<int>(rng() % static_cast<unsigned>(n));
    for (auto _ : state) {
        for (int i : indexes)
            benchmark::DoNotOptimize(list.Get(i));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(indexes.size()));
}
BENCHMARK(BM_ListRandomIndex)->Range(64, 16384);

class IntPtrSort : public KroZQuickSort {
public:
    int Compare4Sort(const void* a, const void* b) override
    {
        const int x = **static_cast<const int* const*>(a);
        const int y = **static_cast<const int* const*>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

void BM_QuickSortPointers(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(2);
    std::vector<int> values(static_cast<size_t>(n));
    for (int& v : values)
        v = static_cast<int>(rng());
    std::vector<int*> ptrs;
    for (int& v : values)
        ptrs.push_back(&v);
    IntPtrSort sorter;
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(ptrs.begin(), ptrs.end(), rng);
        state.ResumeTiming();
        sorter.QuickSort(ptrs.data(), n, sizeof(int*), nullptr);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QuickSortPointers)->Range(1024, 1 << 18);

}  // namespace
