#include "KroYOneShotThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "Tasks.h"
#include "ThreadTestSupport.h"

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr int kPairs = 10000;  // the sanitizer slows every hand-off down a hundredfold
#else
constexpr int kPairs = 100000;
#endif

class CountingShot : public KroYOneShotThread {
public:
    ~CountingShot() override { KillOneShotThread(); }

    int16_t OneShotFunc() override
    {
        const int n = m_nRuns.fetch_add(1) + 1;
        if (GetCurrentThreadID() == m_Owner.load())
            m_nOnOwner.fetch_add(1);
        m_bStarted.store(true);
        if (m_bThrow.load())
            throw std::runtime_error("job failed");
        return static_cast<int16_t>(n % 1000);
    }

    std::atomic<int> m_nRuns{0};
    std::atomic<int> m_nOnOwner{0};
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bThrow{false};
    std::atomic<MPTaskID> m_Owner{GetCurrentThreadID()};
};

TEST(KroYOneShotThreadTest, EachTriggerAndWaitPairRunsTheJobExactlyOnce)
{
    CountingShot shot;
    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    for (int i = 1; i <= kPairs; ++i) {
        ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
        ASSERT_EQ(shot.WaitOneShotThreadDone(), i % 1000);
        ASSERT_EQ(shot.m_nRuns.load(), i);
    }
    EXPECT_EQ(shot.KillOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.m_nRuns.load(), kPairs);
}

TEST(KroYOneShotThreadTest, AJobTakenByTheThreadIsWaitedFor)
{
    CountingShot shot;
    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
    ASSERT_TRUE(Eventually([&] { return shot.m_bStarted.load(); }));
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 1);
    EXPECT_EQ(shot.m_nOnOwner.load(), 0);
}

TEST(KroYOneShotThreadTest, MisuseIsRefusedAndChangesNothing)
{
    CountingShot shot;
    EXPECT_EQ(shot.TriggerOneShotThread(), -1);
    EXPECT_EQ(shot.RequestOneShotThreadDie(), -1);
    EXPECT_EQ(shot.KillOneShotThread(), -1);
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 0);  // no job yet: the initial status

    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.CreateOneShotThread(), -1);
    ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.TriggerOneShotThread(), -1);
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 1);
    EXPECT_EQ(shot.m_nRuns.load(), 1);
    // Without a trigger the last status comes back at once.
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 1);
    EXPECT_EQ(shot.m_nRuns.load(), 1);
}

TEST(KroYOneShotThreadTest, AThreadEndedByAKillCanBeCreatedAgain)
{
    CountingShot shot;
    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.KillOneShotThread(), KROZ_OK);
    EXPECT_FALSE(shot.IsOneShotThreadAlive());
    EXPECT_EQ(shot.TriggerOneShotThread(), -1);
    EXPECT_EQ(shot.m_nRuns.load(), 0);

    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 1);

    EXPECT_EQ(shot.RequestOneShotThreadDie(), KROZ_OK);
    EXPECT_EQ(shot.WaitSubThreadExit(10000), KROZ_OK);
    EXPECT_FALSE(shot.IsOneShotThreadAlive());
    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 2);
}

TEST(KroYOneShotThreadTest, AFailedStartLeavesTheObjectUsable)
{
    CountingShot shot;
    PlatformFailNextTaskCreations(1);
    EXPECT_EQ(shot.CreateOneShotThread(), KROZ_ERR_THREAD_CREATE);
    EXPECT_EQ(shot.TriggerOneShotThread(), -1);
    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 1);
}

TEST(KroYOneShotThreadTest, AThrowingBeforeRunFailsCreationInsteadOfHanging)
{
    class FailingStart : public CountingShot {
    public:
        void BeforeRun() override
        {
            if (m_bFailStart.load())
                throw std::runtime_error("start failed");
            CountingShot::BeforeRun();
        }
        std::atomic<bool> m_bFailStart{true};
    };
    FailingStart shot;
    EXPECT_EQ(shot.CreateOneShotThread(), KROZ_ERR_THREAD_CREATE);
    EXPECT_FALSE(shot.IsOneShotThreadAlive());
    shot.m_bFailStart.store(false);
    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 1);
}

TEST(KroYOneShotThreadTest, AThrowingJobReportsFailureAndTheThreadCarriesOn)
{
    CountingShot shot;
    ASSERT_EQ(shot.CreateOneShotThread(), KROZ_OK);
    shot.m_bThrow.store(true);
    ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.WaitOneShotThreadDone(), -1);
    shot.m_bThrow.store(false);
    ASSERT_EQ(shot.TriggerOneShotThread(), KROZ_OK);
    EXPECT_EQ(shot.WaitOneShotThreadDone(), 2);
}

TEST(KroYOneShotThreadTest, DestroyingALivingThreadEndsItFirst)
{
    for (int i = 0; i < 50; ++i) {
        auto shot = std::make_unique<CountingShot>();
        ASSERT_EQ(shot->CreateOneShotThread(), KROZ_OK);
        if (i % 2 == 0) {
            ASSERT_EQ(shot->TriggerOneShotThread(), KROZ_OK);
            ASSERT_EQ(shot->WaitOneShotThreadDone(), 1);
        }
        shot.reset();
    }
}

} // namespace
