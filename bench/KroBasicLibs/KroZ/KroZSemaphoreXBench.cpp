#include "KroZSemaphoreX.h"

#include <benchmark/benchmark.h>

namespace {

KroZSemaphoreX g_shared;

void BM_LockUnlockUncontended(benchmark::State& state)
{
    KroZSemaphoreX lock;
    for (auto _ : state) {
        lock.Lock(__LINE__, __FILE__);
        lock.Unlock();
    }
}
BENCHMARK(BM_LockUnlockUncontended);

void BM_LockExclusiveNested(benchmark::State& state)
{
    KroZBlockSemaphoreX lock;
    for (auto _ : state) {
        KroZStBlock<KroZBlockSemaphoreX> outer(&lock, __LINE__, __FILE__);
        KroZStBlock<KroZBlockSemaphoreX> inner(&lock, __LINE__, __FILE__);
    }
}
BENCHMARK(BM_LockExclusiveNested);

// Short critical sections on one lock shared by all benchmark threads.
void BM_LockUnlockContended(benchmark::State& state)
{
    long long local = 0;
    for (auto _ : state) {
        KroZStBlock<KroZSemaphoreX> hold(&g_shared, __LINE__, __FILE__);
        benchmark::DoNotOptimize(++local);
    }
}
BENCHMARK(BM_LockUnlockContended)->ThreadRange(1, 8)->UseRealTime();

} // namespace
