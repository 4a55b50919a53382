#include "KroZThreadBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "KroYThreadBase.h"
#include "Tasks.h"
#include "ThreadTestSupport.h"

namespace {

// A thread whose run waits at a gate the test opens, and counts its runs and hooks.
class GatedThread : public KroYThreadBase {
public:
    ~GatedThread() override { WaitSubThreadExit(-1); }

    void Run() override
    {
        m_nEntered.fetch_add(1);
        // Bounded: a test that forgets to open the gate still ends.
        Eventually([this] { return m_bOpen.load(); });
        m_StackPointer.store(GetStackPointer());
        if (m_bThrow.load())
            throw std::runtime_error("escaping run");
    }
    void Run_Prm(void* prm) override
    {
        m_pPrm.store(prm);
        Run();
    }
    void AfterRun() override { m_nAfterRuns.fetch_add(1); }

    std::atomic<bool> m_bOpen{false};
    std::atomic<bool> m_bThrow{false};
    std::atomic<int> m_nEntered{0};
    std::atomic<int> m_nAfterRuns{0};
    std::atomic<void*> m_pPrm{nullptr};
    std::atomic<void*> m_StackPointer{nullptr};
};

class KroZThreadBaseTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_Thread.m_bOpen.store(true);
        PlatformFailNextTaskCreations(0);
    }

    GatedThread m_Thread;
};

TEST_F(KroZThreadBaseTest, ANeverStartedThreadHasNoRunToWaitFor)
{
    EXPECT_EQ(m_Thread.GetThreadState(), KroZThreadBase::THREAD_STATE_NEVER_STARTED);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(0), KROZ_OK);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(-1), KROZ_OK);
}

TEST_F(KroZThreadBaseTest, RunLockWaitsTestWaitBoundedAndWaitWithoutLimit)
{
    ASSERT_EQ(m_Thread.CreateThread(0), KROZ_OK);
    ASSERT_TRUE(Eventually([this] { return m_Thread.m_nEntered.load() == 1; }));
    EXPECT_EQ(m_Thread.GetThreadState(), KroZThreadBase::THREAD_STATE_RUNNING);

    struct Case {
        int ms;
        int16_t expected;
    };
    for (const Case& c : {Case{0, KROZ_ERR_THREAD_TIMEOUT}, Case{20, KROZ_ERR_THREAD_TIMEOUT}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(m_Thread.WaitSubThreadExit(c.ms), c.expected);
    }

    m_Thread.m_bOpen.store(true);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(m_Thread.GetThreadState(), KroZThreadBase::THREAD_STATE_FINISHED);
    EXPECT_EQ(m_Thread.m_nAfterRuns.load(), 1);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(0), KROZ_OK);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(50), KROZ_OK);
}

TEST_F(KroZThreadBaseTest, ASecondStartWhileRunningIsRefusedAndAFinishedThreadStartsAgain)
{
    ASSERT_EQ(m_Thread.CreateThread(0), KROZ_OK);
    ASSERT_TRUE(Eventually([this] { return m_Thread.m_nEntered.load() == 1; }));

    EXPECT_EQ(m_Thread.CreateThread(0), KROZ_ERR_THREAD_TIMEOUT);
    EXPECT_EQ(m_Thread.CreateThread(20), KROZ_ERR_THREAD_TIMEOUT);
    EXPECT_EQ(m_Thread.m_nEntered.load(), 1);

    m_Thread.m_bOpen.store(true);
    ASSERT_EQ(m_Thread.WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(m_Thread.CreateThread(0), KROZ_OK);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(m_Thread.m_nEntered.load(), 2);
}

TEST_F(KroZThreadBaseTest, AStartWithTimeWaitsForTheRunningRunFirst)
{
    ASSERT_EQ(m_Thread.CreateThread(0), KROZ_OK);
    ASSERT_TRUE(Eventually([this] { return m_Thread.m_nEntered.load() == 1; }));
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_Thread.m_bOpen.store(true);
    });
    EXPECT_EQ(m_Thread.CreateThread(10000), KROZ_OK);
    opener.join();
    EXPECT_EQ(m_Thread.WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(m_Thread.m_nEntered.load(), 2);
}

TEST_F(KroZThreadBaseTest, AnExceptionEscapingRunStillEndsTheRunAndReleasesWaiters)
{
    m_Thread.m_bThrow.store(true);
    m_Thread.m_bOpen.store(true);
    ASSERT_EQ(m_Thread.CreateThread(0), KROZ_OK);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(m_Thread.GetThreadState(), KroZThreadBase::THREAD_STATE_FINISHED);
    EXPECT_EQ(m_Thread.m_nAfterRuns.load(), 1);
    // The object is usable again.
    m_Thread.m_bThrow.store(false);
    EXPECT_EQ(m_Thread.CreateThread(0), KROZ_OK);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(-1), KROZ_OK);
}

TEST_F(KroZThreadBaseTest, AFailedTaskCreationReleasesTheRunLockAndKeepsTheState)
{
    PlatformFailNextTaskCreations(1);
    EXPECT_EQ(m_Thread.CreateThread(0), KROZ_ERR_THREAD_CREATE);
    EXPECT_EQ(m_Thread.GetThreadState(), KroZThreadBase::THREAD_STATE_NEVER_STARTED);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(0), KROZ_OK);
    EXPECT_EQ(m_Thread.m_nEntered.load(), 0);
}

TEST_F(KroZThreadBaseTest, TheParameterFormHandsItsParameterToRunPrm)
{
    int marker = 0;
    m_Thread.m_bOpen.store(true);
    ASSERT_EQ(m_Thread.CreateThread_Prm(&marker, 0), KROZ_OK);
    EXPECT_EQ(m_Thread.WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(m_Thread.m_pPrm.load(), &marker);
}

TEST(KroZThreadBaseLifetimeTest, TheObjectMayBeFreedAsSoonAsTheWaitReturns)
{
    // Under the sanitizers a task that still touched the object after the wait would be caught.
    for (int i = 0; i < 200; ++i) {
        auto thread = std::make_unique<GatedThread>();
        thread->m_bOpen.store(true);
        ASSERT_EQ(thread->CreateThread(0), KROZ_OK);
        ASSERT_EQ(thread->WaitSubThreadExit(-1), KROZ_OK);
        thread.reset();
    }
}

TEST(KroZThreadBaseLifetimeTest, SeveralThreadsMayWaitForTheSameRun)
{
    GatedThread thread;
    ASSERT_EQ(thread.CreateThread(0), KROZ_OK);
    std::atomic<int> nReturned{0};
    std::thread waiters[4];
    for (std::thread& waiter : waiters) {
        waiter = std::thread([&] {
            if (thread.WaitSubThreadExit(-1) == KROZ_OK)
                nReturned.fetch_add(1);
        });
    }
    thread.m_bOpen.store(true);
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(nReturned.load(), 4);
}

TEST(KroZThreadBaseStackTest, RunsStartedOneAfterAnotherAreStaggeredOnTheStack)
{
    // Whatever ran before sets the first adjustment; the runs after it take every residue of
    // 32 bytes, so a reservation that is not exact to 16 bytes shows in one of the gaps.
    GatedThread threads[6];
    uint32_t previous = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        threads[i].m_bOpen.store(true);
        ASSERT_EQ(threads[i].CreateThread(0), KROZ_OK);
        ASSERT_EQ(threads[i].WaitSubThreadExit(-1), KROZ_OK);
        const auto position = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(threads[i].m_StackPointer.load()));
        if (i > 0) {
            const int gap = static_cast<int>((previous - position) & 0xFFFFu);
            EXPECT_GE(gap, 7708 - 16);
            EXPECT_LE(gap, 7708 + 16);
        }
        previous = position;
    }
}

TEST(KroZThreadBaseStaticTest, SleepStaticAlwaysAnswersZero)
{
    EXPECT_EQ(KroZThreadBase::SleepStatic(0), 0);
    EXPECT_EQ(KroZThreadBase::SleepStatic(-5), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(KroZThreadBase::SleepStatic(2), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
}

TEST(KroZThreadBaseStaticTest, TheMainThreadIsUnknownWhileNotRecorded)
{
    EXPECT_EQ(KroZThreadBase::GetMainThreadID(), nullptr);
    EXPECT_FALSE(KroZThreadBase::IsMainThread());
    EXPECT_NE(KroZThreadBase::GetCurrentThreadID(), nullptr);
}

TEST(KroZThreadBaseStaticTest, TheStackAdjustmentIsAMultipleOfSixteenAndNeverZero)
{
    for (unsigned int n : {0u, 16u, 7708u, 65536u}) {
        SCOPED_TRACE(n);
        const int adjust = KroZThreadBase::CalcStackAjdustBytes(n);
        EXPECT_EQ(adjust % 16, 0);
        EXPECT_GE(adjust, 16);
        EXPECT_LT(adjust, 65536);
    }
}

} // namespace
