#include "KroYThreadService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Multiprocessing.h"
#include "Tasks.h"
#include "ThreadTestSupport.h"

namespace {

using Job = KroZObjContainer<KroZThreadServiceJob>;
constexpr auto kClass0 = KroZThreadService::JOB_CLASS_0;
constexpr auto kClass1 = KroZThreadService::JOB_CLASS_1;
constexpr auto kIdle = KroZThreadService::JOB_CLASS_IDLE;
constexpr auto kClass3 = KroZThreadService::JOB_CLASS_3;

// A job whose work is a callable.
class FuncJob : public KroZThreadServiceJob {
public:
    explicit FuncJob(std::function<int16_t()> work) : m_Work(std::move(work)) {}
    int16_t RunInternal() override { return m_Work(); }

private:
    std::function<int16_t()> m_Work;
};

Job MakeJob(std::function<int16_t()> work)
{
    Job job;
    job.Set(new FuncJob(std::move(work)));
    return job;
}

// A gate the test opens; jobs wait at it (bounded) to stay running.
class Gate {
public:
    void Open() { m_bOpen.store(true); }
    void Pass() const { Eventually([this] { return m_bOpen.load(); }); }

private:
    std::atomic<bool> m_bOpen{false};
};

// Records the order in which jobs started.
class StartLog {
public:
    void Add(int id)
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Ids.push_back(id);
    }
    std::vector<int> Get() const
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return m_Ids;
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<int> m_Ids;
};

// The injected idle clock, in microseconds.
std::atomic<long long> g_FakeNow{1000000};
long long FakeClock()
{
    return g_FakeNow.load();
}

class KroYThreadServiceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_Gate.Open();
        m_Pool.End();
        PlatformSetProcessorCountOverride(0);
        KroYThreadBase::ForgetProcessorCount();
        PlatformFailNextTaskCreations(0);
    }

    // A class-0 job that holds a worker until the gate opens.
    Job StartBlocker(KroZThreadService::_JOB_CLASS_ID jobClass = kClass0)
    {
        std::atomic<bool>* pStarted = &m_bBlockerStarted;
        pStarted->store(false);
        Job blocker = MakeJob([this, pStarted] {
            pStarted->store(true);
            m_Gate.Pass();
            return int16_t{0};
        });
        EXPECT_EQ(m_Pool.InsertJob(blocker, jobClass, 0, -1), KROZ_OK);
        EXPECT_TRUE(Eventually([pStarted] { return pStarted->load(); }));
        return blocker;
    }

    Gate m_Gate;
    std::atomic<bool> m_bBlockerStarted{false};
    KroYThreadService m_Pool;
};

TEST_F(KroYThreadServiceTest, NothingIsQueuedBeforeStartAndAPoolStartsOnce)
{
    Job job = MakeJob([] { return int16_t{0}; });
    EXPECT_EQ(m_Pool.InsertJob(job, kClass0, 0, -1), -1);
    EXPECT_EQ(m_Pool.DeleteJob(job), -1);
    EXPECT_EQ(m_Pool.End(), -1);
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);
    EXPECT_EQ(m_Pool.Start(2), -1);
    EXPECT_EQ(m_Pool.GetWorkerCount(), 2);
    EXPECT_EQ(m_Pool.End(), KROZ_OK);
    EXPECT_EQ(m_Pool.GetWorkerCount(), 0);
    EXPECT_EQ(m_Pool.InsertJob(job, kClass0, 0, -1), -1);
    // A pool may start again after its end.
    EXPECT_EQ(m_Pool.Start(2), KROZ_OK);
    EXPECT_EQ(m_Pool.InsertJob(job, kClass0, 0, -1), KROZ_OK);
    EXPECT_EQ(job.Get()->WaitSubThreadExit(-1), KROZ_OK);
}

TEST_F(KroYThreadServiceTest, InsertJobValidatesItsArguments)
{
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);
    Job blocker = StartBlocker();  // keeps accepted class-0 jobs queued

    struct Case {
        int jobClass;
        long long interval;
        int16_t expected;
    };
    const Case cases[] = {
        {kClass0, -1, KROZ_OK}, {kClass0, 0, -1},       {kClass1, 5, -1}, {kIdle, -1, -1},
        {kIdle, 0, KROZ_OK},    {kIdle, 1000000, KROZ_OK}, {kClass3, -1, KROZ_OK}, {4, -1, -1},
        {-1, -1, -1},
    };
    std::vector<Job> accepted;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.jobClass << " interval " << c.interval);
        Job job = MakeJob([] { return int16_t{0}; });
        EXPECT_EQ(m_Pool.InsertJob(job, static_cast<KroZThreadService::_JOB_CLASS_ID>(c.jobClass), 0, c.interval),
                  c.expected);
        if (c.expected == KROZ_OK)
            accepted.push_back(job);
    }
    EXPECT_EQ(m_Pool.InsertJob(Job(), kClass0, 0, -1), -1);
    // A job is queued at most once at a time.
    EXPECT_EQ(m_Pool.InsertJob(accepted[0], kClass0, 0, -1), -1);
    EXPECT_EQ(m_Pool.InsertJob(accepted[1], kIdle, 0, 0), -1);
    // A running job is not queued again either.
    EXPECT_EQ(m_Pool.InsertJob(blocker, kClass0, 0, -1), -1);
}

TEST_F(KroYThreadServiceTest, WithOneFreeWorkerTheSmallestPriorityRunsFirstEarliestOfEquals)
{
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);  // class 0 runs one job at a time
    EXPECT_EQ(m_Pool.GetJobMaxCount(kClass0), 1);
    Job blocker = StartBlocker();

    StartLog log;
    const int priorities[] = {5, 1, 1};
    std::vector<Job> jobs;
    for (int i = 0; i < 3; ++i) {
        jobs.push_back(MakeJob([&log, i] {
            log.Add(i);
            return int16_t{0};
        }));
        ASSERT_EQ(m_Pool.InsertJob(jobs.back(), kClass0, priorities[i], -1), KROZ_OK);
    }
    EXPECT_EQ(m_Pool.GetPendingJobCount(), 3);
    EXPECT_EQ(m_Pool.GetRunningJobCount(), 1);
    m_Gate.Open();
    for (Job& job : jobs)
        EXPECT_EQ(job.Get()->WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(log.Get(), (std::vector<int>{1, 2, 0}));
}

TEST_F(KroYThreadServiceTest, AFullClassDoesNotHoldUpOtherClasses)
{
    ASSERT_EQ(m_Pool.Start(3), KROZ_OK);
    ASSERT_EQ(m_Pool.SetJobMaxCount(kClass1, 1), KROZ_OK);
    Job blocker = StartBlocker(kClass1);

    std::atomic<bool> bSecondRan{false};
    Job second = MakeJob([&] {
        bSecondRan.store(true);
        return int16_t{0};
    });
    ASSERT_EQ(m_Pool.InsertJob(second, kClass1, 0, -1), KROZ_OK);
    Job other = MakeJob([] { return int16_t{7}; });
    ASSERT_EQ(m_Pool.InsertJob(other, kClass3, 0, -1), KROZ_OK);

    EXPECT_EQ(other.Get()->WaitSubThreadExit(10000), KROZ_OK);
    EXPECT_EQ(other.Get()->GetResult(), 7);
    EXPECT_FALSE(bSecondRan.load());
    EXPECT_EQ(second.Get()->WaitSubThreadExit(0), KROZ_ERR_THREAD_TIMEOUT);
    m_Gate.Open();
    EXPECT_EQ(second.Get()->WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_TRUE(bSecondRan.load());
}

TEST_F(KroYThreadServiceTest, SetJobMaxCountAcceptsClassesOneToThreeAndPositiveCounts)
{
    struct Case {
        int jobClass;
        int max;
        int16_t expected;
    };
    for (const Case& c : {Case{0, 3, -1}, Case{1, 0, -1}, Case{1, 2, 0}, Case{2, 1, 0}, Case{3, 5, 0}, Case{4, 1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.jobClass << "/" << c.max);
        EXPECT_EQ(m_Pool.SetJobMaxCount(static_cast<KroZThreadService::_JOB_CLASS_ID>(c.jobClass), c.max), c.expected);
    }
    EXPECT_EQ(m_Pool.GetJobMaxCount(kClass3), 5);
}

TEST_F(KroYThreadServiceTest, StartSizesThePoolFromTheProcessorCount)
{
    PlatformSetProcessorCountOverride(4);
    KroYThreadBase::ForgetProcessorCount();
    ASSERT_EQ(m_Pool.Start(0), KROZ_OK);
    EXPECT_EQ(m_Pool.GetWorkerCount(), 8);
    EXPECT_EQ(m_Pool.GetJobMaxCount(kClass0), 7);
    EXPECT_EQ(m_Pool.GetJobMaxCount(kClass1), 4);
    EXPECT_EQ(m_Pool.GetJobMaxCount(kIdle), 1);
    EXPECT_EQ(m_Pool.GetJobMaxCount(kClass3), 1);
}

TEST_F(KroYThreadServiceTest, APoolOfOneWorkerStillRunsClassZeroJobs)
{
    ASSERT_EQ(m_Pool.Start(1), KROZ_OK);
    EXPECT_EQ(m_Pool.GetJobMaxCount(kClass0), 1);
    Job job = MakeJob([] { return int16_t{3}; });
    ASSERT_EQ(m_Pool.InsertJob(job, kClass0, 0, -1), KROZ_OK);
    EXPECT_EQ(job.Get()->WaitSubThreadExit(10000), KROZ_OK);
    EXPECT_EQ(job.Get()->GetResult(), 3);
}

TEST_F(KroYThreadServiceTest, APoolWhoseFirstWorkerCannotStartStaysUnstarted)
{
    PlatformFailNextTaskCreations(1);
    EXPECT_EQ(m_Pool.Start(3), -1);
    EXPECT_EQ(m_Pool.GetWorkerCount(), 0);
    Job job = MakeJob([] { return int16_t{0}; });
    EXPECT_EQ(m_Pool.InsertJob(job, kClass0, 0, -1), -1);
    EXPECT_EQ(m_Pool.Start(2), KROZ_OK);
}

TEST_F(KroYThreadServiceTest, IdleJobsRunOnlyWhileThePoolIsIdleAndOncePerInterval)
{
    g_FakeNow.store(1000000);
    m_Pool.SetClock(FakeClock);
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);
    std::atomic<int> nIdleRuns{0};
    Job idle = MakeJob([&] {
        nIdleRuns.fetch_add(1);
        return int16_t{0};
    });
    ASSERT_EQ(m_Pool.InsertJob(idle, kIdle, 0, 1000000), KROZ_OK);
    ASSERT_TRUE(Eventually([&] { return nIdleRuns.load() == 1; }));
    EXPECT_EQ(m_Pool.GetPendingJobCount(), 1);  // idle entries stay queued

    // Within the interval: no second run, however many idle passes go by (each at most 100 ms).
    g_FakeNow.fetch_add(999999);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(nIdleRuns.load(), 1);

    // Due, but another job is running: still nothing.
    Job blocker = StartBlocker();
    g_FakeNow.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(nIdleRuns.load(), 1);

    m_Gate.Open();
    ASSERT_EQ(blocker.Get()->WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_TRUE(Eventually([&] { return nIdleRuns.load() == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(nIdleRuns.load(), 2);

    // A cancelled idle job runs no more.
    EXPECT_EQ(m_Pool.DeleteJob(idle), KROZ_OK);
    EXPECT_EQ(m_Pool.GetPendingJobCount(), 0);
    EXPECT_EQ(idle.Get()->WaitSubThreadExit(0), -1);
    g_FakeNow.fetch_add(5000000);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(nIdleRuns.load(), 2);
}

TEST_F(KroYThreadServiceTest, AnIdleJobWithIntervalZeroRunsWheneverThePoolIsIdle)
{
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);
    std::atomic<int> nIdleRuns{0};
    Job idle = MakeJob([&] {
        nIdleRuns.fetch_add(1);
        return int16_t{0};
    });
    ASSERT_EQ(m_Pool.InsertJob(idle, kIdle, 0, 0), KROZ_OK);
    EXPECT_TRUE(Eventually([&] { return nIdleRuns.load() >= 3; }));
    EXPECT_EQ(m_Pool.DeleteJob(idle), KROZ_OK);
}

TEST_F(KroYThreadServiceTest, ACancelledIdleJobNeverRunsAfterTheCancelReturns)
{
    ASSERT_EQ(m_Pool.Start(4), KROZ_OK);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> nRuns{0};
        Job idle = MakeJob([&] {
            nRuns.fetch_add(1);
            return int16_t{0};
        });
        ASSERT_EQ(m_Pool.InsertJob(idle, kIdle, 0, 0), KROZ_OK);
        ASSERT_TRUE(Eventually([&] { return nRuns.load() >= 1; }));
        ASSERT_EQ(m_Pool.DeleteJob(idle), KROZ_OK);
        const int nAtCancel = nRuns.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(nRuns.load(), nAtCancel);
    }
}

TEST_F(KroYThreadServiceTest, CancelTakesBackQueuedJobsOnlyAndWaitsTellTheOutcome)
{
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);
    Job never = MakeJob([] { return int16_t{0}; });
    EXPECT_EQ(never.Get()->WaitSubThreadExit(0), -1);

    Job blocker = StartBlocker();
    Job queued = MakeJob([] { return int16_t{0}; });
    ASSERT_EQ(m_Pool.InsertJob(queued, kClass0, 0, -1), KROZ_OK);
    EXPECT_EQ(queued.Get()->WaitSubThreadExit(0), KROZ_ERR_THREAD_TIMEOUT);
    EXPECT_EQ(queued.Get()->WaitSubThreadExit(5), KROZ_ERR_THREAD_TIMEOUT);
    EXPECT_EQ(m_Pool.GetPendingJobCount(), 1);

    EXPECT_EQ(m_Pool.DeleteJob(queued), KROZ_OK);
    EXPECT_EQ(m_Pool.DeleteJob(queued), -1);
    EXPECT_EQ(queued.Get()->WaitSubThreadExit(-1), -1);
    EXPECT_FALSE(queued.Get()->IsListed());
    EXPECT_EQ(m_Pool.GetPendingJobCount(), 0);

    // A job a worker has taken runs to its end.
    EXPECT_EQ(m_Pool.DeleteJob(blocker), -1);
    m_Gate.Open();
    EXPECT_EQ(blocker.Get()->WaitSubThreadExit(-1), KROZ_OK);

    // A cancelled job may be queued again and then runs.
    ASSERT_EQ(m_Pool.InsertJob(queued, kClass0, 0, -1), KROZ_OK);
    EXPECT_EQ(queued.Get()->WaitSubThreadExit(-1), KROZ_OK);
}

TEST_F(KroYThreadServiceTest, AResultStaysReadableUntilTheJobIsQueuedAgain)
{
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);
    std::atomic<int16_t> next{11};
    Job job = MakeJob([&] { return next.load(); });
    ASSERT_EQ(m_Pool.InsertJob(job, kClass0, 0, -1), KROZ_OK);
    ASSERT_EQ(job.Get()->WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(job.Get()->GetResult(), 11);
    EXPECT_EQ(job.Get()->WaitSubThreadExit(0), KROZ_OK);
    EXPECT_EQ(job.Get()->GetResult(), 11);
    next.store(-4);
    ASSERT_EQ(m_Pool.InsertJob(job, kClass0, 0, -1), KROZ_OK);
    ASSERT_EQ(job.Get()->WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(job.Get()->GetResult(), -4);
}

TEST_F(KroYThreadServiceTest, AJobThatThrowsReportsFailureAndTheWorkerCarriesOn)
{
    ASSERT_EQ(m_Pool.Start(1), KROZ_OK);
    Job thrower = MakeJob([]() -> int16_t { throw 42; });
    ASSERT_EQ(m_Pool.InsertJob(thrower, kClass0, 0, -1), KROZ_OK);
    EXPECT_EQ(thrower.Get()->WaitSubThreadExit(10000), KROZ_OK);
    EXPECT_EQ(thrower.Get()->GetResult(), -1);
    Job next = MakeJob([] { return int16_t{5}; });
    ASSERT_EQ(m_Pool.InsertJob(next, kClass0, 0, -1), KROZ_OK);
    EXPECT_EQ(next.Get()->WaitSubThreadExit(10000), KROZ_OK);
}

TEST_F(KroYThreadServiceTest, EndCancelsQueuedJobsAndWaitsForRunningOnes)
{
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);
    Job blocker = StartBlocker();
    std::vector<Job> queued;
    for (int i = 0; i < 3; ++i) {
        queued.push_back(MakeJob([] { return int16_t{0}; }));
        ASSERT_EQ(m_Pool.InsertJob(queued.back(), kClass0, 0, -1), KROZ_OK);
    }
    std::atomic<bool> bEnded{false};
    std::thread ender([&] {
        EXPECT_EQ(m_Pool.End(), KROZ_OK);
        bEnded.store(true);
    });
    for (Job& job : queued)
        EXPECT_EQ(job.Get()->WaitSubThreadExit(10000), -1);
    EXPECT_FALSE(bEnded.load());
    EXPECT_EQ(blocker.Get()->WaitSubThreadExit(0), KROZ_ERR_THREAD_TIMEOUT);
    m_Gate.Open();
    ender.join();
    EXPECT_TRUE(bEnded.load());
    EXPECT_EQ(blocker.Get()->WaitSubThreadExit(0), KROZ_OK);
    EXPECT_EQ(m_Pool.GetWorkerCount(), 0);
    EXPECT_EQ(m_Pool.GetPendingJobCount(), 0);
}

int16_t AddValue(void* pointer, int value)
{
    static_cast<std::atomic<int>*>(pointer)->fetch_add(value);
    return static_cast<int16_t>(value);
}

TEST_F(KroYThreadServiceTest, TheFunctionFormQueuesAPlainJobTheCallerCanWaitFor)
{
    std::atomic<int> sum{0};
    Job out;
    EXPECT_EQ(m_Pool.InsertJobVoid(&out, AddValue, &sum, 3, kClass0, 0, -1), -1);  // not started
    ASSERT_EQ(m_Pool.Start(2), KROZ_OK);
    EXPECT_EQ(m_Pool.InsertJobVoid(&out, nullptr, &sum, 3, kClass0, 0, -1), -1);
    EXPECT_EQ(out.Get(), nullptr);
    EXPECT_EQ(m_Pool.InsertJobVoid(&out, AddValue, &sum, 3, kClass0, 0, 7), -1);
    EXPECT_EQ(out.Get(), nullptr);
    ASSERT_EQ(m_Pool.InsertJobVoid(&out, AddValue, &sum, 3, kClass0, 0, -1), KROZ_OK);
    ASSERT_NE(out.Get(), nullptr);
    EXPECT_EQ(out.Get()->WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(out.Get()->GetResult(), 3);
    EXPECT_EQ(sum.load(), 3);
    ASSERT_EQ(m_Pool.InsertJobVoid(nullptr, AddValue, &sum, 4, kClass0, 0, -1), KROZ_OK);
    EXPECT_TRUE(Eventually([&] { return sum.load() == 7; }));
}

TEST_F(KroYThreadServiceTest, ManyProducersQueueJobsThatEachRunOnce)
{
    ASSERT_EQ(m_Pool.Start(4), KROZ_OK);
    constexpr int kProducers = 4;
    constexpr int kJobsEach = 200;
    std::atomic<int> runs[kProducers * kJobsEach] = {};
    std::thread producers[kProducers];
    for (int p = 0; p < kProducers; ++p) {
        producers[p] = std::thread([&, p] {
            std::vector<Job> jobs;
            for (int i = 0; i < kJobsEach; ++i) {
                std::atomic<int>* pRuns = &runs[p * kJobsEach + i];
                jobs.push_back(MakeJob([pRuns] {
                    pRuns->fetch_add(1);
                    return int16_t{0};
                }));
                EXPECT_EQ(m_Pool.InsertJob(jobs.back(), p % 2 ? kClass1 : kClass0, i % 3, -1), KROZ_OK);
            }
            for (Job& job : jobs)
                EXPECT_EQ(job.Get()->WaitSubThreadExit(-1), KROZ_OK);
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    for (const std::atomic<int>& n : runs)
        ASSERT_EQ(n.load(), 1);
    // A worker counts its job as running until just after the job has released its waiters.
    EXPECT_TRUE(Eventually([this] { return m_Pool.GetRunningJobCount() == 0; }));
}

} // namespace
