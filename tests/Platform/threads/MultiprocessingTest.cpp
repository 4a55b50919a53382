#include "Multiprocessing.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <set>
#include <thread>
#include <vector>

TEST(MultiprocessingTest, TaskIdsAreStablePerThreadAndDistinctAcrossThreads)
{
    const MPTaskID mine = MPCurrentTaskID();
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(mine, MPCurrentTaskID());

    std::vector<MPTaskID> others(8);
    std::vector<std::thread> threads;
    for (auto& id : others)
        threads.emplace_back([&id] { id = MPCurrentTaskID(); });
    for (auto& t : threads)
        t.join();
    std::set<MPTaskID> distinct(others.begin(), others.end());
    distinct.insert(mine);
    EXPECT_EQ(distinct.size(), others.size() + 1);
}

TEST(MultiprocessingTest, OnlyBinarySemaphoresAreCreated)
{
    struct Case {
        MPSemaphoreCount maximum;
        MPSemaphoreCount initial;
        OSStatus expected;
    };
    const Case cases[] = {{1, 0, noErr}, {1, 1, noErr}, {2, 0, paramErr}, {0, 0, paramErr}, {1, 2, paramErr}};
    for (const Case& c : cases) {
        MPSemaphoreID sem = nullptr;
        EXPECT_EQ(MPCreateSemaphore(c.maximum, c.initial, &sem), c.expected) << c.maximum << "/" << c.initial;
        if (c.expected == noErr) {
            EXPECT_EQ(MPDeleteSemaphore(sem), noErr);
        }
    }
    EXPECT_EQ(MPCreateSemaphore(1, 1, nullptr), paramErr);
}

TEST(MultiprocessingTest, ASecondSignalDoesNotRaiseTheCount)
{
    MPSemaphoreID sem = nullptr;
    ASSERT_EQ(MPCreateSemaphore(1, 1, &sem), noErr);
    EXPECT_EQ(MPWaitOnSemaphore(sem, kDurationImmediate), noErr);
    EXPECT_EQ(MPWaitOnSemaphore(sem, kDurationImmediate), kMPTimeoutErr);

    EXPECT_EQ(MPSignalSemaphore(sem), noErr);
    EXPECT_EQ(MPSignalSemaphore(sem), kMPInsufficientResourcesErr);
    EXPECT_EQ(MPWaitOnSemaphore(sem, 1), noErr);
    EXPECT_EQ(MPWaitOnSemaphore(sem, 1), kMPTimeoutErr);
    EXPECT_EQ(MPWaitOnSemaphore(sem, -500), kMPTimeoutErr);  // microseconds
    EXPECT_EQ(MPDeleteSemaphore(sem), noErr);
}

TEST(MultiprocessingTest, ASignalFromAnotherThreadWakesTheWaiter)
{
    MPSemaphoreID sem = nullptr;
    ASSERT_EQ(MPCreateSemaphore(1, 0, &sem), noErr);
    OSStatus waited = kMPTimeoutErr;
    std::thread waiter([&] { waited = MPWaitOnSemaphore(sem, 20000); });
    EXPECT_EQ(MPSignalSemaphore(sem), noErr);
    waiter.join();
    EXPECT_EQ(waited, noErr);
    EXPECT_EQ(MPDeleteSemaphore(sem), noErr);
}

TEST(MultiprocessingTest, NullSemaphoresAreRefused)
{
    EXPECT_EQ(MPWaitOnSemaphore(nullptr, 0), kMPInvalidIDErr);
    EXPECT_EQ(MPSignalSemaphore(nullptr), kMPInvalidIDErr);
    EXPECT_EQ(MPDeleteSemaphore(nullptr), kMPInvalidIDErr);
}

TEST(MultiprocessingTest, ProcessorCountFollowsTheAffinityMaskUnlessOverridden)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    const ItemCount system = static_cast<ItemCount>(CPU_COUNT(&set));
    EXPECT_EQ(MPProcessors(), system);

    PlatformSetProcessorCountOverride(1);
    EXPECT_EQ(MPProcessors(), 1u);
    PlatformSetProcessorCountOverride(7);
    EXPECT_EQ(MPProcessors(), 7u);
    PlatformSetProcessorCountOverride(0);
    EXPECT_EQ(MPProcessors(), system);
}
