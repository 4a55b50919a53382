#include "KroZCnvPolyLine.h"
#include "KroZCnvPolyLineHS.h"
#include "KroZMath.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A tone curve of the usual size.
KroZCnvPolyLine ToneCurve(int points)
{
    KroZCnvPolyLine c;
    c.MakeContrastCurve(points, 1.3, 0.45, 1.0);
    return c;
}

std::vector<double> Inputs(bool bRandom)
{
    std::vector<double> xs(4096);
    for (size_t i = 0; i < xs.size(); ++i)
        xs[i] = static_cast<double>(i) / static_cast<double>(xs.size() - 1);
    if (bRandom)
        std::shuffle(xs.begin(), xs.end(), std::mt19937(1));
    return xs;
}

// Per value: sequential inputs find their segment next to the last one.
void BM_ConvertSequential(benchmark::State& state)
{
    const KroZCnvPolyLine c = ToneCurve(static_cast<int>(state.range(0)));
    const std::vector<double> xs = Inputs(false);
    for (auto _ : state) {
        for (double x : xs)
            benchmark::DoNotOptimize(c.Convert(x, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK(BM_ConvertSequential)->Arg(16)->Arg(1024);

void BM_ConvertRandom(benchmark::State& state)
{
    const KroZCnvPolyLine c = ToneCurve(static_cast<int>(state.range(0)));
    const std::vector<double> xs = Inputs(true);
    for (auto _ : state) {
        for (double x : xs)
            benchmark::DoNotOptimize(c.Convert(x, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK(BM_ConvertRandom)->Arg(16)->Arg(1024);

void BM_ConvertSpline(benchmark::State& state)
{
    const KroZCnvPolyLine c = ToneCurve(16);
    const std::vector<double> xs = Inputs(false);
    for (auto _ : state) {
        for (double x : xs)
            benchmark::DoNotOptimize(c.ConvertSpline(x, 0.0, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK(BM_ConvertSpline);

void BM_FastLookupDouble(benchmark::State& state)
{
    KroZCnvPolyLineHS hs;
    hs.Set(ToneCurve(1024));
    const std::vector<double> xs = Inputs(state.range(0) != 0);
    for (auto _ : state) {
        for (double x : xs)
            benchmark::DoNotOptimize(hs.Convert(x));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK(BM_FastLookupDouble)->Arg(0)->Arg(1);

void BM_FastLookupInteger(benchmark::State& state)
{
    KroZCnvPolyLineHSI hsi;
    hsi.Set(ToneCurve(1024), 65535.0, 65535.0);
    std::vector<int> xs(4096);
    for (size_t i = 0; i < xs.size(); ++i)
        xs[i] = static_cast<int>(i * 16);
    if (state.range(0) != 0)
        std::shuffle(xs.begin(), xs.end(), std::mt19937(1));
    for (auto _ : state) {
        for (int x : xs)
            benchmark::DoNotOptimize(hsi.Convert(x));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK(BM_FastLookupInteger)->Arg(0)->Arg(1);

// Threads asking for a handful of exponents: one uses the tables, the others meet the lock and
// take the exact power.
void BM_PowHSContended(benchmark::State& state)
{
    const double exponent = 0.4 + 0.05 * (state.thread_index() % 4);
    double x = 0.0;
    for (auto _ : state) {
        x += 1.0 / 4096.0;
        if (x > 1.0)
            x = 0.0;
        benchmark::DoNotOptimize(KroZMath::PowHS(x, exponent));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PowHSContended)->Threads(1)->Threads(8);

void BM_GammaCurveCached(benchmark::State& state)
{
    KroZCnvPolyLine::m_CacheMax = 128;
    for (auto _ : state) {
        KroZCnvPolyLine c;
        benchmark::DoNotOptimize(c.MakeGammaCurve(1024, 2.2, 4.5, 1.0));
    }
    KroZCnvPolyLine::m_CacheMax = 0;
    KroZCnvPolyLine::m_CacheMan.DelAll();
}
BENCHMARK(BM_GammaCurveCached);

}  // namespace
