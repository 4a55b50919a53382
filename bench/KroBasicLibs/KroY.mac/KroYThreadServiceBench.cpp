// Worker pool: how long a queued job waits before a worker starts it, one job at a time on an
// otherwise idle pool, reported as the median and the 99th percentile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "KroYThreadService.h"
#include "TimeOfDay.h"

namespace {

class StampJob : public KroZThreadServiceJob {
public:
    int16_t RunInternal() override
    {
        m_Start = GetTimeOfDay();
        return 0;
    }
    TimeOfDay m_Start{0, 0};
};

void BM_EnqueueToStart(benchmark::State& state)
{
    KroYThreadService pool;
    pool.Start(static_cast<int>(state.range(0)));
    KroZObjContainer<KroZThreadServiceJob> job;
    auto* pJob = new StampJob;
    job.Set(pJob);
    std::vector<double> latencies;
    for (auto _ : state) {
        const TimeOfDay queued = GetTimeOfDay();
        pool.InsertJob(job, KroZThreadService::JOB_CLASS_0, 0, -1);
        pJob->WaitSubThreadExit(-1);
        latencies.push_back(static_cast<double>(MicrosecondsBetween(queued, pJob->m_Start)));
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["p50_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
    }
    pool.End();
}
BENCHMARK(BM_EnqueueToStart)->Arg(2)->Arg(16)->UseRealTime();

} // namespace
