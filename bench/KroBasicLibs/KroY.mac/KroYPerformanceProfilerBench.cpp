#include "KroYDebugLog.h"
#include "KroYPerformanceProfiler.h"

#include <benchmark/benchmark.h>

namespace {

// Sessions sit in per-line code: switched off they must cost a flag test.
void BM_ProfilerSession(benchmark::State& state)
{
    static KroYPerformanceProfiler s_Profiler("BM_ProfilerSession");
    KroYPerformanceProfiler::SetProfile(static_cast<unsigned char>(state.range(0)));
    for (auto _ : state) {
        KroYPerformanceProfilerSession session(&s_Profiler, nullptr);
        benchmark::DoNotOptimize(&session);
    }
    KroYPerformanceProfiler::SetProfile(0);
}
BENCHMARK(BM_ProfilerSession)->Arg(0)->Arg(1);

void BM_DebugLogSessionOff(benchmark::State& state)
{
    for (auto _ : state) {
        KroYDebugLogSession session("BM_DebugLogSessionOff", __FILE__, __LINE__);
        benchmark::DoNotOptimize(&session);
    }
}
BENCHMARK(BM_DebugLogSessionOff);

void BM_DebugLogRing(benchmark::State& state)
{
    KroYDebugLog::m_theKroYDebugLog.SetLogMode(1024, nullptr, "bench");
    for (auto _ : state)
        KroYDebugLog::m_theKroYDebugLog.AddLog("a line of the ring", __FILE__, __LINE__);
    KroYDebugLog::m_theKroYDebugLog.SetLogMode(0, nullptr, nullptr);
}
BENCHMARK(BM_DebugLogRing);

}  // namespace
