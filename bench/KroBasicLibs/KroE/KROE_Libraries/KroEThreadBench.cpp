// Line hand-off round trip: trigger, part 0 on the calling thread, wait, for stages whose parts do
// next to no work, so the real time per iteration is the cost in nanoseconds of dividing one line
// among 2 to 8 parts.

#include <benchmark/benchmark.h>

#include "KroEThread.h"
#include "KroYThreadService.h"

namespace {

class EmptyStage : public KroEThread {
public:
    int GetMaxThreadAbility() override { return kMaxThreadNum; }
    int16_t FilteringThread(int nPart) override
    {
        return ForEachUnitOfPart(nPart, [](int unit) {
            benchmark::DoNotOptimize(unit);
            return int16_t{KROZ_OK};
        });
    }
};

void BM_LineHandOff(benchmark::State& state)
{
    auto* pPool = new KroYThreadService;
    KroYThreadService::m_sptheKroYThreadService.Set(pPool);
    KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(KroYThreadService::m_sptheKroYThreadService);
    pPool->Start(16);
    {
        EmptyStage stage;
        stage.SetUseThreadNum(static_cast<int>(state.range(0)), nullptr);
        stage.OpenFilteringThread();
        for (auto _ : state) {
            stage.TriggerFilteringThread(64);
            stage.FilteringThread(0);
            benchmark::DoNotOptimize(stage.WaitFilteringThreadDone());
        }
    }
    KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(nullptr, 0);
    KroYThreadService::m_sptheKroYThreadService.ReleaseAndSet(nullptr, 0);
}
BENCHMARK(BM_LineHandOff)->DenseRange(2, 8)->UseRealTime();

} // namespace
