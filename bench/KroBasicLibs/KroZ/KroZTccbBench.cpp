// Bulk pixel access of a 4096 x 4096 four-byte tiled image against plain copies of the same
// bytes between flat buffers, and block lock/unlock pairs on one image from 1 to 32 threads
// against one thread.

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "KroZTccb.h"
#include "KroZTccbBenchSection.h"
#include "KroZTccbPixelsIO.h"
#include "KroZTccbSection.h"

namespace {

constexpr int kSide = 4096;
using Clock = std::chrono::steady_clock;
using IO = KroZTccbPixelsIO;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Every run of the image through the accessor, from or into one flat buffer.
void Transfer(KroZTccb* t, int o, bool bWrite, uint32_t* flat)
{
    const _KROZRECT r{0, 0, kSide, kSide};
    IO io;
    io.BeginAccess(t, static_cast<IO::_ORIENTATION>(o), bWrite ? 1 : 0, &r, 1);
    for (int i = 0; i < kSide; ++i) {
        uint32_t* run = flat + static_cast<size_t>(i) * kSide;
        if (bWrite)
            io.SetPixels(run);
        else
            io.GetPixels(run);
    }
    io.EndAccess(nullptr);
}

// The plain reference of an oriented copy: stored rows laid into a displayed flat image.
void TransposeFlat(const uint32_t* stored, uint32_t* shown, int o)
{
    for (int i = 0; i < kSide; ++i) {
        const uint32_t* run = stored + static_cast<size_t>(i) * kSide;
        const int column = (o == 5 || o == 8) ? i : kSide - 1 - i;
        if (o == 5 || o == 6) {
            for (int j = 0; j < kSide; ++j)
                shown[static_cast<size_t>(j) * kSide + column] = run[j];
        } else {
            for (int j = 0; j < kSide; ++j)
                shown[static_cast<size_t>(kSide - 1 - j) * kSide + column] = run[j];
        }
    }
}

// Argument 0: orientation; argument 1: 1 for SetPixels, 0 for GetPixels.
void BM_PixelsIOVersusPlainCopy(benchmark::State& state)
{
    const int o = static_cast<int>(state.range(0));
    const bool bWrite = state.range(1) != 0;
    BenchSection bench;
    KroZTccb* t = bench.section->CreateTccb(4, nullptr, 0, -1, 1, nullptr);
    std::vector<uint32_t> a(static_cast<size_t>(kSide) * kSide), b(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint32_t>(i * 2654435761u);
    Transfer(t, o, true, a.data());
    double ours = 0, plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        Transfer(t, o, bWrite, bWrite ? a.data() : b.data());
        ours += Seconds(Clock::now() - start);
        start = Clock::now();
        if (o == 1)
            std::memcpy(b.data(), a.data(), a.size() * 4);
        else
            TransposeFlat(a.data(), b.data(), o);
        benchmark::DoNotOptimize(b.data());
        plain += Seconds(Clock::now() - start);
    }
    state.counters["MiBps"] = static_cast<double>(state.iterations()) * 64.0 / ours;
    state.counters["ratio_to_plain"] = plain / ours;
}
BENCHMARK(BM_PixelsIOVersusPlainCopy)
    ->ArgsProduct({{1, 5, 6, 7, 8}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Aggregate lock/unlock pairs per second, thread t on its own block of one image.
double PairRate(KroZTccb* t, int threads, int perThread, bool bModify)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int n = 0; n < threads; ++n) {
        workers.emplace_back([&, n] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            KroZTccbPixelBlock b;
            for (int i = 0; i < perThread; ++i) {
                if (bModify)
                    t->LockPixelBlockForModify(&b, n, 0, 0);
                else
                    t->LockPixelBlockForReference(&b, n, 0);
                benchmark::DoNotOptimize(b.m_pBytes);
                t->UnlockPixelBlock(&b, 0);
            }
        });
    }
    while (ready.load() < threads)
        std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (std::thread& w : workers)
        w.join();
    return static_cast<double>(threads) * perThread / Seconds(Clock::now() - start);
}

// Argument 0: threads; argument 1: 1 for modify locks, 0 for reference locks.
void BM_BlockLockThreads(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const bool bModify = state.range(1) != 0;
    BenchSection bench;
    KroZTccb* t = bench.section->CreateTccb(4, nullptr, 0, -1, 1, nullptr);
    for (int n = 0; n < 32; ++n) {
        KroZTccbPixelBlock b;
        t->LockPixelBlockForModify(&b, n, 0, 0);
        static_cast<uint8_t*>(b.m_pBytes)[0] = 1;
        t->UnlockPixelBlock(&b, 1);
    }
    constexpr int kPerThread = 20000;
    double single = 0, many = 0;
    for (auto _ : state) {
        single += PairRate(t, 1, kPerThread, bModify);
        many += PairRate(t, threads, kPerThread, bModify);
    }
    state.counters["pairs_per_s_1"] = single / static_cast<double>(state.iterations());
    state.counters["pairs_per_s_n"] = many / static_cast<double>(state.iterations());
    state.counters["ratio_n_to_1"] = many / single;
}
BENCHMARK(BM_BlockLockThreads)
    ->ArgsProduct({{1, 2, 4, 8, 16, 32}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
