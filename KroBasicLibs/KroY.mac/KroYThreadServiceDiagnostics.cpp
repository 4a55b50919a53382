// The worker pool's developer self-tests. They run on pools of their own and print to standard
// output; no path of the engine calls them.

#include <atomic>
#include <cstdio>
#include <vector>

#include "KroYThreadService.h"
#include "TimeOfDay.h"

namespace {

const char kSourcePath[] = "KroBasicLibs/KroY.mac/KroYThreadServiceDiagnostics";
using JobFunc = KroZThreadServiceJob::JobFunc;

struct PlannedJob {
    JobFunc pFunc;
    void* pointer;
    int value;
    KroZThreadService::_JOB_CLASS_ID jobClass;
};

void PrintOutcome(bool bOk)
{
    std::printf("%s\n", bOk ? "OK!!!" : "NG!!!");
}

// Starts a pool of its own, queues the planned jobs, waits for them in order and ends the pool.
// pBeforeWait(index, jobs, pool) runs before each wait.
template <class BeforeWait>
int16_t RunSelfTest(const std::vector<PlannedJob>& plan, long long* pSum, BeforeWait&& beforeWait)
{
    KroYThreadService pool;
    std::printf("ThreadService Start ...");
    const bool bStarted = pool.Start(0) == KROZ_OK;
    PrintOutcome(bStarted);
    if (!bStarted)
        return -1;

    std::vector<KroZObjContainer<KroZThreadServiceJob>> jobs;
    for (const PlannedJob& planned : plan) {
        if (pSum != nullptr)
            std::atomic_ref<long long>(*pSum).store(0);
        KroZObjContainer<KroZThreadServiceJob> job;
        if (pool.InsertJobVoid(&job, planned.pFunc, planned.pointer, planned.value, planned.jobClass, 0, -1) !=
            KROZ_OK) {
            std::printf("Insert Job failed.!!!\n");
            break;
        }
        jobs.push_back(job);
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        beforeWait(static_cast<int>(i), jobs, pool);
        KroZThreadServiceJob* pJob = jobs[i].Get();
        if (pJob->WaitSubThreadExit(-1) == KROZ_OK)
            std::printf("Job %d returned %d\n", static_cast<int>(i), pJob->GetResult());
        else
            std::printf("Job %d canceled.\n", static_cast<int>(i));
    }

    std::printf("ThreadService End ...");
    const bool bEnded = pool.End() == KROZ_OK;
    PrintOutcome(bEnded);
    return bEnded ? int16_t{KROZ_OK} : int16_t{-1};
}

void NothingBeforeWait(int, std::vector<KroZObjContainer<KroZThreadServiceJob>>&, KroYThreadService&) {}

std::vector<PlannedJob> SameJobs(JobFunc pFunc, int nCount)
{
    std::vector<PlannedJob> plan;
    for (int i = 0; i < nCount; ++i)
        plan.push_back(PlannedJob{pFunc, nullptr, i, KroZThreadService::JOB_CLASS_0});
    return plan;
}

// Brackets a self-test with the time-slice calls, as the tile host brackets its pool.
class TimeSliceScope {
public:
    TimeSliceScope() { KroYThreadBase::SetMinimumTimeSlice(); }
    ~TimeSliceScope() { KroYThreadBase::ResetMinimumTimeSlice(); }
    TimeSliceScope(const TimeSliceScope&) = delete;
    TimeSliceScope& operator=(const TimeSliceScope&) = delete;
};

} // namespace

std::atomic<bool> KroYThreadService::ms_bStopTestFunc2{false};

int16_t KroYThreadService::TestFunc(long long* pSum, int nMagic)
{
    static KroZSemaphoreX s_sem;
    static int s_nParallel = 0;  // guarded by s_sem
    s_sem.Lock(__LINE__, kSourcePath);
    ++s_nParallel;
    std::printf("TestFunc() Start (TID=%16p, nMagic=%d) Parallel=%d\n",
                static_cast<void*>(KroZThreadBase::GetCurrentThreadID()), nMagic, s_nParallel);
    s_sem.Unlock();
    // Jobs share the sum; atomic adds keep the concurrent totals defined.
    std::atomic_ref<long long> sum(*pSum);
    for (int k = 1; k <= 9999; ++k)
        sum.fetch_add(static_cast<long long>(nMagic) * k, std::memory_order_relaxed);
    s_sem.Lock(__LINE__, kSourcePath);
    --s_nParallel;
    s_sem.Unlock();
    return static_cast<int16_t>(nMagic);
}

int16_t KroYThreadService::TestFunc2(void*, int)
{
    while (!ms_bStopTestFunc2.load()) {
        long long nSummed = 0;
        long long nYields = 0;
        while (nSummed <= 1000000 && !ms_bStopTestFunc2.load()) {
            const TimeOfDay before = GetTimeOfDay();
            MPYield();
            nSummed += MicrosecondsBetween(before, GetTimeOfDay());
            ++nYields;
        }
        if (nSummed > 1000000)
            std::printf("TID=%8p AvgElapsedTime=%d \u03bcsec\n", static_cast<void*>(KroZThreadBase::GetCurrentThreadID()),
                        static_cast<int>(nSummed / nYields));
    }
    return 0;
}

int16_t KroYThreadService::TestFunc3(void*, int)
{
    return 0;
}

int16_t KroYThreadService::TestCode()
{
    constexpr int kJobs = 128;
    long long sum = 0;
    std::vector<PlannedJob> plan;
    for (int i = 0; i < kJobs; ++i) {
        plan.push_back(PlannedJob{[](void* pSum, int nMagic) { return TestFunc(static_cast<long long*>(pSum), nMagic); },
                                  &sum, i, i < 97 ? JOB_CLASS_1 : JOB_CLASS_0});
    }
    bool bCancelled = false;
    return RunSelfTest(plan, &sum,
                       [&bCancelled](int index, std::vector<KroZObjContainer<KroZThreadServiceJob>>& jobs,
                                     KroYThreadService& pool) {
                           // Once a job above 64 has returned, the even jobs 64 to 126 still queued
                           // are cancelled.
                           if (bCancelled || index <= 65)
                               return;
                           bCancelled = true;
                           for (int k = 64; k <= 126 && k < static_cast<int>(jobs.size()); k += 2)
                               pool.DeleteJob(jobs[static_cast<size_t>(k)]);
                       });
}

int16_t KroYThreadService::TestCode2()
{
    const TimeSliceScope timeSlice;
    return RunSelfTest(SameJobs(TestFunc2, 4), nullptr, NothingBeforeWait);
}

int16_t KroYThreadService::TestCode3()
{
    const TimeSliceScope timeSlice;
    return RunSelfTest(SameJobs(TestFunc3, 8), nullptr, NothingBeforeWait);
}

int16_t KroYThreadService::TestCode4()
{
    return RunSelfTest({}, nullptr, NothingBeforeWait);
}
