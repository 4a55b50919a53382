#include "KroZInterlockedCounter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(KroZInterlockedCounterTest, AddRaisesPeaksAndSumsSubOnlyLowers)
{
    KroZInterlockedCounter<long long> counter;
    EXPECT_EQ(counter.Add(100), 100);
    EXPECT_EQ(counter.Add(200), 300);
    EXPECT_EQ(counter.GetLiveCount(), 2);
    EXPECT_EQ(counter.GetLiveCountSum(), 1 + 2);

    EXPECT_EQ(counter.Sub(100), 200);
    EXPECT_EQ(counter.GetLiveCount(), 1);
    EXPECT_EQ(counter.GetPeakValue(), 300);
    EXPECT_EQ(counter.GetPeakLiveCount(), 2);

    EXPECT_EQ(counter.Add(50), 250);
    EXPECT_EQ(counter.GetPeakValue(), 300) << "not exceeded";
    EXPECT_EQ(counter.GetLiveCountSum(), 1 + 2 + 2);
    EXPECT_EQ(counter.GetAddCount(), 3);
    EXPECT_EQ(counter.GetValue(), 250);
}

TEST(KroZInterlockedCounterTest, NothingClampsAtZero)
{
    KroZInterlockedCounter<long long> counter;
    EXPECT_EQ(counter.Sub(64), -64);
    EXPECT_EQ(counter.GetLiveCount(), -1);
    EXPECT_EQ(counter.GetPeakValue(), 0);
    EXPECT_EQ(counter.GetAddCount(), 0);
}

TEST(KroZInterlockedCounterTest, ConcurrentAddsAndSubsBalance)
{
    KroZInterlockedCounter<long long> counter;
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&counter, t] {
            for (int i = 0; i < kRounds; ++i) {
                counter.Add(t + 1);
                counter.Sub(t + 1);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter.GetValue(), 0);
    EXPECT_EQ(counter.GetLiveCount(), 0);
    EXPECT_EQ(counter.GetAddCount(), kThreads * kRounds);
    EXPECT_GE(counter.GetPeakLiveCount(), 1);
    EXPECT_LE(counter.GetPeakLiveCount(), kThreads);
}
