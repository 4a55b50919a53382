#include "KroYProgressTimerCanceller.h"

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

TEST(KroYProgressTimerCancellerTest, AnswersOnlyOnceTheTimeOutHasPassed)
{
    KroYProgressTimerCanceller canceller(20000);
    EXPECT_TRUE(canceller.IsRunning());
    EXPECT_FALSE(canceller.IsCancel());
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_TRUE(canceller.IsCancel());
    EXPECT_TRUE(canceller.IsTimedOut());
    EXPECT_TRUE(canceller.IsCancel());
}

TEST(KroYProgressTimerCancellerTest, UnstartedNeverCancelsAndNoTimeOutCancelsAtOnce)
{
    KroYProgressTimerCanceller unstarted;
    EXPECT_FALSE(unstarted.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(unstarted.IsCancel());

    for (int64_t timeout : {int64_t{0}, int64_t{-5}}) {
        KroYProgressTimerCanceller immediate(timeout);
        EXPECT_TRUE(immediate.IsCancel()) << timeout;
    }
}

TEST(KroYProgressTimerCancellerTest, RestartClearsAReportedTimeOut)
{
    KroYProgressTimerCanceller canceller(0);
    ASSERT_TRUE(canceller.IsCancel());
    canceller.Start(60 * 1000000);
    EXPECT_FALSE(canceller.IsTimedOut());
    EXPECT_FALSE(canceller.IsCancel());
}

TEST(KroYProgressTimerCancellerTest, DeclaresItselfAThreadSafeTimerProgress)
{
    KroYProgressTimerCanceller canceller;
    const KroZProgress& base = canceller;
    EXPECT_EQ(base.GetObjectType(), 10);
    EXPECT_TRUE(base.IsMultiThreadSafety());
}

// Eight threads ask at once: none sees the cancel before the time-out, each sees it soon after,
// and once one has seen it none ever answers false again.
TEST(KroYProgressTimerCancellerTest, EightThreadsAgreeOnTheTimeOut)
{
    constexpr int kThreads = 8;
    constexpr auto kTimeout = std::chrono::milliseconds(20);
    const Clock::time_point before = Clock::now();
    KroYProgressTimerCanceller canceller(std::chrono::microseconds(kTimeout).count());

    std::vector<Clock::duration> firstCancel(kThreads);
    std::vector<int> falseAfterTrue(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!canceller.IsCancel())
                std::this_thread::yield();
            firstCancel[i] = Clock::now() - before;
            for (int n = 0; n < 1000; ++n)
                falseAfterTrue[i] += canceller.IsCancel() ? 0 : 1;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i) {
        // The canceller keeps whole microseconds, so its start may read up to one earlier.
        EXPECT_GE(firstCancel[i], kTimeout - std::chrono::microseconds(1)) << i;
        EXPECT_LT(firstCancel[i], std::chrono::seconds(5)) << i;
        EXPECT_EQ(falseAfterTrue[i], 0) << i;
    }
}

} // namespace
