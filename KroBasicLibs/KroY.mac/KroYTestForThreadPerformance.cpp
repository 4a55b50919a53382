#include "KroYTestForThreadPerformance.h"

#include <cstdio>
#include <memory>

#include "KroZNoThrowAlloc.h"

namespace {

const char kSourcePath[] = "KroBasicLibs/KroY.mac/KroYTestForThreadPerformance";
constexpr int kMaxDummies = 8;

struct Sums {
    long first = 0;
    long second = 0;
    long third = 0;
};

// Series of hand-overs to T, each followed by three timer readings on T.
void MeasureSeries(KroYTestForThreadPerformance& test, int nSeries, int nRounds)
{
    Sums total;
    for (int series = 0; series < nSeries; ++series) {
        test.m_HandOverLock.Unlock();
        Sums sums;
        for (int round = 0; round < nRounds; ++round) {
            test.m_HandOverLock.Unlock();
            sums.first += test.CheckSpeed(300);
            sums.second += test.CheckSpeed(300);
            sums.third += test.CheckSpeed(300);
        }
        std::printf("\tMAIN: CheckSpeed()       \t%d\t%d\t%d\t(usec)\n", static_cast<int>(sums.first),
                    static_cast<int>(sums.second), static_cast<int>(sums.third));
        total.first += sums.first;
        total.second += sums.second;
        total.third += sums.third;
    }
    std::printf("\tMAIN: CheckSpeed() Total\t%d\t%d\t%d\t(usec)\n", static_cast<int>(total.first),
                static_cast<int>(total.second), static_cast<int>(total.third));
}

// Stops a test thread that the calling thread holds the hand-over lock of.
void StopTestThread(KroYTestForThreadPerformance& test)
{
    test.m_bStop.store(true);
    test.m_HandOverLock.Unlock();
    test.WaitSubThreadExit(-1);
}

} // namespace

KroYTestForThreadPerformance::KroYTestForThreadPerformance()
    : m_StartTime{0, 0}, m_bStop(false), m_bWaitMode(false)
{
}

KroYTestForThreadPerformance::~KroYTestForThreadPerformance()
{
    WaitSubThreadExit(-1);
}

void KroYTestForThreadPerformance::Run()
{
    while (!m_bStop.load(std::memory_order_acquire)) {
        if (m_bWaitMode.load(std::memory_order_relaxed))
            m_HandOverLock.Lock(__LINE__, kSourcePath);
    }
}

long KroYTestForThreadPerformance::CheckSpeed(int)
{
    const TimeOfDay first = GetTimeOfDay();
    const TimeOfDay second = GetTimeOfDay();
    return static_cast<long>(MicrosecondsBetween(first, second));
}

int16_t KroYThreadBase::DebugPerformanceAnalize(int nSeries, int nRounds)
{
    std::unique_ptr<KroYTestForThreadPerformance> test(KroZNewNoThrow<KroYTestForThreadPerformance>());
    if (!test)
        return KROZ_ERR_NO_MEMORY;
    test->m_StartTime = GetTimeOfDay();
    test->m_HandOverLock.Lock(__LINE__, kSourcePath);
    const int16_t status = test->CreateThread(0);
    if (status != KROZ_OK) {
        test->m_HandOverLock.Unlock();
        return status;
    }

    const int nProcessors = GetProcessorCount();
    std::printf("Processor count = %d\n", nProcessors);

    std::unique_ptr<KroYTestForThreadPerformance> dummies[kMaxDummies];
    for (auto& dummy : dummies) {
        dummy.reset(KroZNewNoThrow<KroYTestForThreadPerformance>());
        if (!dummy) {
            StopTestThread(*test);
            return KROZ_ERR_NO_MEMORY;
        }
        dummy->m_StartTime = GetTimeOfDay();
        dummy->m_HandOverLock.Lock(__LINE__, kSourcePath);
    }

    int nStarted = 0;
    const int nSteps = nProcessors < kMaxDummies ? nProcessors : kMaxDummies;
    for (int j = 0; j < nSteps; ++j) {
        std::printf("Dummy Thread = %d\n", j);
        std::printf("\tSubThread do not call semaphore wait.\n");
        test->m_bWaitMode.store(false);
        MeasureSeries(*test, nSeries, nRounds);
        std::printf("\tSubThread call semaphore wait.\n");
        test->m_bWaitMode.store(true);
        MeasureSeries(*test, nSeries, nRounds);

        // One more busy thread competes in the next step.
        if (dummies[j]->CreateThread(0) != KROZ_OK) {
            std::printf("Can not create thread.\n");
            break;
        }
        ++nStarted;
        dummies[j]->SetThreadPriority(THREAD_PRIORITY_IDLE);
    }

    for (int j = 0; j < nStarted; ++j)
        StopTestThread(*dummies[j]);
    StopTestThread(*test);
    return KROZ_OK;
}
