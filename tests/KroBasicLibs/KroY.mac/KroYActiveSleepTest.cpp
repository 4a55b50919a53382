#include "KroYActiveSleep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Played time: steps read g_Now; a sleep of n ms moves it on by n ms.
long long g_Now = 0;
std::vector<int> g_Sleeps;

TimeOfDay FakeClock()
{
    return TimeOfDay{g_Now / 1000000, static_cast<int32_t>(g_Now % 1000000)};
}

int FakeSleep(int ms)
{
    g_Sleeps.push_back(ms);
    g_Now += 1000LL * ms;
    return 0;
}

class KroYActiveSleepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Now = 5000123;  // never a whole second: a zero part would read as "not recorded"
        g_Sleeps.clear();
        m_Sleep.SetClock(FakeClock, FakeSleep);
    }

    // Works for us microseconds, then steps.
    void WorkThenStep(long long us)
    {
        g_Now += us;
        m_Sleep.ActiveSleepInternal();
    }

    KroYActiveSleep m_Sleep;
};

TEST_F(KroYActiveSleepTest, TheFirstStepOnlyRecordsTheTime)
{
    m_Sleep.ActiveSleepInternal();
    EXPECT_TRUE(g_Sleeps.empty());
    EXPECT_EQ(m_Sleep.GetCallInterval(), 1);
}

TEST_F(KroYActiveSleepTest, AtFullLoadAStepOnlyYieldsOncePerOccupyTime)
{
    m_Sleep.ActiveSleepInternal();
    std::vector<int> yieldSteps;
    for (int step = 1; step <= 12; ++step) {
        const size_t before = g_Sleeps.size();
        WorkThenStep(10000);
        if (g_Sleeps.size() != before) {
            EXPECT_EQ(g_Sleeps.back(), 0);
            yieldSteps.push_back(step);
        }
    }
    // 10 ms apart: a yield at the first step, then whenever the last one is 50 ms old.
    EXPECT_EQ(yieldSteps, (std::vector<int>{1, 6, 11}));
}

TEST_F(KroYActiveSleepTest, AtHalfLoadTheSleptShareApproachesHalfTheTime)
{
    m_Sleep.SetLoad(50);
    m_Sleep.ActiveSleepInternal();
    WorkThenStep(10000);  // nothing owed yet: a yield
    WorkThenStep(10000);  // 10 ms covered: 5 ms owed
    ASSERT_EQ(g_Sleeps, (std::vector<int>{0, 5}));
    // Steps often enough that no sleep reaches the cap.
    for (int i = 0; i < 1000; ++i)
        WorkThenStep(3000);
    for (size_t i = 1; i < g_Sleeps.size(); ++i)
        EXPECT_LE(g_Sleeps[i], 5) << "a single sleep is capped at 5 ms";
    const double share = static_cast<double>(m_Sleep.GetSleepTotal()) / static_cast<double>(m_Sleep.GetElapsedTotal());
    EXPECT_NEAR(share, 0.5, 0.05);
}

TEST_F(KroYActiveSleepTest, AnOwedAmountIsSleptInWholeMillisecondsUpToTheCap)
{
    m_Sleep.SetLoad(10);
    m_Sleep.ActiveSleepInternal();
    WorkThenStep(10000);  // yield
    WorkThenStep(1000);   // 90 % of 10 ms owed, capped at 5 ms
    WorkThenStep(100);    // 90 % of 11 ms less 5 ms slept: 4.9 ms, slept as 4 ms
    EXPECT_EQ(g_Sleeps, (std::vector<int>{0, 5, 4}));
}

TEST_F(KroYActiveSleepTest, APauseDoesNotCountAsCoveredTime)
{
    m_Sleep.SetLoad(50);
    m_Sleep.ActiveSleepInternal();
    WorkThenStep(10000);
    WorkThenStep(10000);
    ASSERT_GT(m_Sleep.GetElapsedTotal(), 0);
    WorkThenStep(500000);  // the user went away for half a second
    EXPECT_EQ(m_Sleep.GetElapsedTotal(), 0);
    EXPECT_EQ(m_Sleep.GetSleepTotal(), 0);
    const size_t before = g_Sleeps.size();
    WorkThenStep(10000);  // owes nothing for the pause
    for (size_t i = before; i < g_Sleeps.size(); ++i)
        EXPECT_EQ(g_Sleeps[i], 0);
}

TEST_F(KroYActiveSleepTest, TheCallIntervalAdaptsAndAPauseRestartsTheBookkeeping)
{
    struct Case {
        long long gap;
        int interval;
    };
    m_Sleep.SetLoad(50);
    m_Sleep.ActiveSleepInternal();
    const Case cases[] = {
        {1000, 25},       // 1 x 50000 / 1000 / 2
        {5000, 100},      // 25 x 50000 / 5000 / 2 = 125, capped
        {100000, 1},      // a pause restarts
        {-3000, 100},     // the clock went back
        {200000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        WorkThenStep(c.gap);
        EXPECT_EQ(m_Sleep.GetCallInterval(), c.interval);
    }
    EXPECT_EQ(m_Sleep.GetSleepTotal(), 0);
    EXPECT_EQ(m_Sleep.GetElapsedTotal(), 0);
}

TEST_F(KroYActiveSleepTest, TheCallerStepsOnceEveryCallInterval)
{
    m_Sleep.OnProgressCall();  // interval 1: the first call steps and records
    g_Now += 1000;
    m_Sleep.OnProgressCall();  // steps: 1 ms apart gives an interval of 25
    ASSERT_EQ(m_Sleep.GetCallInterval(), 25);
    const size_t sleepsBefore = g_Sleeps.size();
    for (int i = 0; i < 24; ++i) {
        g_Now += 10;
        m_Sleep.OnProgressCall();
    }
    EXPECT_EQ(m_Sleep.GetCallInterval(), 25);  // no step yet
    g_Now += 10;
    m_Sleep.OnProgressCall();  // the 25th call steps
    EXPECT_NE(m_Sleep.GetCallInterval(), 25);
    EXPECT_GE(g_Sleeps.size(), sleepsBefore);
}

TEST(KroYActiveSleepRealClockTest, AStepOnTheRealClockReturns)
{
    KroYActiveSleep sleep;
    sleep.SetLoad(90);
    for (int i = 0; i < 5; ++i)
        sleep.ActiveSleepInternal();
    EXPECT_GE(sleep.GetCallInterval(), 1);
    EXPECT_LE(sleep.GetCallInterval(), 100);
}

} // namespace
