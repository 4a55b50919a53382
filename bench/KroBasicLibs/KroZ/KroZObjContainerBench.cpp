#include "KroZObjContainer.h"

#include <benchmark/benchmark.h>

namespace {

struct Payload : KroZObjContents {
    int value = 0;
};

// Sharing and letting go of one object: two container locks, one object lock, the counter.
void BM_ShareAndRelease(benchmark::State& state)
{
    KroZObjContainer<Payload> owner;
    owner.Set(new Payload);
    KroZObjContainer<Payload> sharer;
    for (auto _ : state) {
        sharer.ReleaseAndSet(owner);
        sharer.ReleaseAndSet(nullptr, 0);
    }
}
BENCHMARK(BM_ShareAndRelease);

void BM_ModifyGuard(benchmark::State& state)
{
    KroZObjContainer<Payload> owner;
    owner.Set(new Payload);
    for (auto _ : state) {
        auto guard = owner.LockForModify(0);
        benchmark::DoNotOptimize(++guard->value);
    }
}
BENCHMARK(BM_ModifyGuard);

}  // namespace
