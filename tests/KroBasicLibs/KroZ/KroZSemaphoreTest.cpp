#include "KroZSemaphore.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(KroZSemaphoreTest, SetTestTakesOnlyAFreeFlag)
{
    KroZSemaphore sem;
    EXPECT_EQ(sem.SetTest(), 0);
    EXPECT_EQ(sem.m_Flag.load(), 1);
    EXPECT_EQ(sem.SetTest(), 1);

    sem.m_Flag.store(5);
    EXPECT_EQ(sem.SetTest(), 5);
    EXPECT_EQ(sem.m_Flag.load(), 5) << "a held flag is not written";
}

TEST(KroZSemaphoreTest, WaitAndSetExcludesOtherHolders)
{
    EXPECT_EQ(KroZSemaphore::Init(), 0);
    EXPECT_TRUE(KroZSemaphore::m_bExecMFENCE);
    EXPECT_TRUE(KroZSemaphore::IsLockFastEnable());

    KroZSemaphore sem;
    long long counter = 0;
    constexpr int kThreads = 6;
    constexpr int kRounds = 3000;
    const auto work = [&](int nKind) {
        for (int i = 0; i < kRounds; ++i) {
            if ((nKind + i) % 2 == 0)
                sem.WaitAndSetFast();
            else
                sem.WaitAndSet(0);
            ++counter;
            sem.m_Flag.store(0, std::memory_order_release);
            KroZSemaphore::WaitFast();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, static_cast<long long>(kThreads) * kRounds);
}
