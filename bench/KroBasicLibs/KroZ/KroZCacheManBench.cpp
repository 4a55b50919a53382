#include "KroZCacheMan.h"

#include <benchmark/benchmark.h>

namespace {

struct Payload : KroZObjContents {
    int value = 0;
};

// Key mixing of a typical stage key: a rectangle and a few doubles.
void BM_KeyMixing(benchmark::State& state)
{
    const _KROZRECT rect{0, 0, 6000, 4000};
    for (auto _ : state) {
        KroZCacheManKey key;
        key.SetRect(rect);
        key.SetFLT64(2.2);
        key.SetFLT64(0.5);
        key.SetBoolean(1);
        benchmark::DoNotOptimize(key.GetValue());
    }
}
BENCHMARK(BM_KeyMixing);

// Lookups walk from the front, so a hit deep in a full cache costs the most.
void BM_LookupHit(benchmark::State& state)
{
    KroZCacheMan<Payload> cache;
    const int entries = static_cast<int>(state.range(0));
    for (int i = 0; i < entries; ++i) {
        KroZCacheManKey key;
        key.Append(static_cast<unsigned>(i));
        KroZObjContainer<Payload> object;
        object.Set(new Payload);
        cache.Set(key, object);
    }
    KroZCacheManKey oldest;
    oldest.Append(0u);
    for (auto _ : state) {
        KroZObjContainer<Payload> got;
        benchmark::DoNotOptimize(cache.GetNoWait(oldest, &got, nullptr, 0, nullptr));
    }
}
BENCHMARK(BM_LookupHit)->Arg(16)->Arg(1024);

}  // namespace
