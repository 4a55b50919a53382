// Line-by-line and rectangle access to a 4096 x 4096 four-byte tiled image against a memcpy of
// the same bytes in the same run.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "KroZTccb.h"
#include "KroZTccbBenchSection.h"
#include "KroZTccbSection.h"
#include "KroZTccbSequential.h"

namespace {

constexpr int kSide = 4096;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void WriteLines(KroZTccb* t, const uint32_t* flat)
{
    KroZTccbSequential* access = t->BeginSequentialAccess({0, 0, kSide, kSide}, 1, 0, 0, 17, nullptr, nullptr);
    for (int y = 0; y < kSide; ++y)
        access->SetLine(flat + static_cast<size_t>(y) * kSide);
    t->EndSequentialAccess(access);
}

void ReadLines(KroZTccb* t)
{
    KroZTccbSequential* access = t->BeginSequentialAccess({0, 0, kSide, kSide}, 0, 0, 0, 17, nullptr, nullptr);
    for (int y = 0; y < kSide; ++y)
        benchmark::DoNotOptimize(access->GetLine());
    t->EndSequentialAccess(access);
}

void ReadRectangle(KroZTccb* t, uint32_t* flat)
{
    const KroZRect r(0, 0, kSide, kSide);
    t->GetPixel(r, r, flat, KroZPoint(kSide, kSide));
}

// Argument 0: 0 GetLine, 1 SetLine, 2 rectangle GetPixel.
void BM_SequentialVersusMemcpy(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    BenchSection bench;
    KroZTccb* t = bench.section->CreateTccb(4, nullptr, 0, -1, 1, nullptr);
    std::vector<uint32_t> a(static_cast<size_t>(kSide) * kSide), b(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint32_t>(i * 2654435761u);
    WriteLines(t, a.data());
    double ours = 0, plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (kind == 0)
            ReadLines(t);
        else if (kind == 1)
            WriteLines(t, a.data());
        else
            ReadRectangle(t, b.data());
        ours += Seconds(Clock::now() - start);
        start = Clock::now();
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        plain += Seconds(Clock::now() - start);
    }
    state.counters["MiBps"] = static_cast<double>(state.iterations()) * 64.0 / ours;
    state.counters["ratio_to_memcpy"] = plain / ours;
}
BENCHMARK(BM_SequentialVersusMemcpy)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
