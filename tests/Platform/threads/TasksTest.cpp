#include "Tasks.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "ThreadTestSupport.h"

namespace {

struct Probe {
    std::atomic<MPTaskID> task{nullptr};
    std::atomic<size_t> stackBytes{0};
    std::atomic<bool> bRelease{false};
    std::atomic<bool> bDone{false};
    std::atomic<int> nice{-100};
};

OSStatus ProbeEntry(void* parameter)
{
    auto* probe = static_cast<Probe*>(parameter);
    probe->task.store(MPCurrentTaskID());
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        size_t bytes = 0;
        pthread_attr_getstacksize(&attributes, &bytes);
        probe->stackBytes.store(bytes);
        pthread_attr_destroy(&attributes);
    }
    Eventually([probe] { return probe->bRelease.load(); });
    probe->nice.store(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))));
    probe->bDone.store(true);
    return noErr;
}

bool WaitDone(const Probe& probe)
{
    return Eventually([&probe] { return probe.bDone.load(); });
}

TEST(TasksTest, ATaskRunsItsEntryWithItsOwnIdentityAndTheAskedStack)
{
    for (ByteCount asked : {ByteCount{0}, ByteCount{1024 * 1024}}) {
        SCOPED_TRACE(asked);
        Probe probe;
        probe.bRelease.store(true);
        MPTaskID task = nullptr;
        ASSERT_EQ(MPCreateTask(ProbeEntry, &probe, asked, &task), noErr);
        ASSERT_TRUE(WaitDone(probe));
        EXPECT_EQ(task, probe.task.load());
        EXPECT_NE(task, MPCurrentTaskID());
        EXPECT_GE(probe.stackBytes.load(), asked == 0 ? kMPTaskDefaultStackBytes : asked);
    }
}

TEST(TasksTest, RefusalsAreReportedAsStatuses)
{
    Probe probe;
    MPTaskID task = nullptr;
    EXPECT_EQ(MPCreateTask(nullptr, &probe, 0, &task), paramErr);
    EXPECT_EQ(MPCreateTask(ProbeEntry, &probe, 0, nullptr), paramErr);
    PlatformFailNextTaskCreations(1);
    EXPECT_EQ(MPCreateTask(ProbeEntry, &probe, 0, &task), kMPInsufficientResourcesErr);
    EXPECT_EQ(task, nullptr);
    EXPECT_EQ(probe.task.load(), nullptr);
}

TEST(TasksTest, WeightsBecomeNiceValuesOfRunningTasks)
{
    struct Case {
        UInt32 weight;
        int nice;
    };
    for (const Case& c : {Case{10000, 0}, Case{7000, 0}, Case{6999, 5}, Case{1000, 5}, Case{100, 10}, Case{50, 15},
                          Case{1, 15}}) {
        SCOPED_TRACE(c.weight);
        EXPECT_EQ(MPNiceForTaskWeight(c.weight), c.nice);
    }

    EXPECT_EQ(MPSetTaskWeight(MPCurrentTaskID(), 100), kMPInvalidIDErr);  // not a task of ours
    Probe probe;
    MPTaskID task = nullptr;
    ASSERT_EQ(MPCreateTask(ProbeEntry, &probe, 0, &task), noErr);
    EXPECT_EQ(MPSetTaskWeight(task, 0), paramErr);
    EXPECT_EQ(MPSetTaskWeight(task, 50), noErr);
    probe.bRelease.store(true);
    ASSERT_TRUE(WaitDone(probe));
    EXPECT_EQ(probe.nice.load(), 15);
}

} // namespace
