#include "LTimerTask.h"

#include "EventLoopThread.h"
#include "LException.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class CountingTask : public LTimerTask {
public:
    explicit CountingTask(std::thread::id loopThread, bool throws = false) : m_LoopThread(loopThread), m_Throws(throws)
    {
    }
    ~CountingTask() override { Remove(); }

    void RunTask() override
    {
        if (std::this_thread::get_id() != m_LoopThread)
            offLoopThread = true;
        ++firings;
        if (m_Throws)
            LException::Throw(-1);
    }

    std::atomic<int> firings{0};
    std::atomic<bool> offLoopThread{false};

private:
    std::thread::id m_LoopThread;
    bool m_Throws;
};

} // namespace

TEST(LTimerTask, InstallFireRescheduleRemove)
{
    EventLoopThread thread;
    CountingTask task(thread.Id());
    EXPECT_FALSE(task.IsInstalled());
    int data = 0;
    task.SetUserData(&data);
    EXPECT_EQ(task.GetUserData(), &data);

    // Installed twice at once: one timer, so one firing.
    ASSERT_EQ(task.Install(thread.Loop(), 0.05, 0), noErr);
    ASSERT_EQ(task.Install(thread.Loop(), 0.05, 0), noErr);
    EXPECT_NE(LTimerTask::sTimerUPP, nullptr);
    EXPECT_TRUE(task.IsInstalled());
    EXPECT_TRUE(WaitUntil([&] { return task.firings == 1; }));
    Pause(30);
    EXPECT_EQ(task.firings, 1);

    task.SetNextFireTime(0);
    EXPECT_TRUE(WaitUntil([&] { return task.firings == 2; }));

    ASSERT_EQ(task.Install(thread.Loop(), 0, 0.001), noErr);
    EXPECT_TRUE(WaitUntil([&] { return task.firings >= 5; }));
    task.Remove();
    EXPECT_FALSE(task.IsInstalled());
    const int removedAt = task.firings;
    Pause(20);
    EXPECT_EQ(task.firings, removedAt);
    EXPECT_FALSE(task.offLoopThread);
}

TEST(LTimerTask, ExceptionsFromTheTaskAreDropped)
{
    EventLoopThread thread;
    CountingTask task(thread.Id(), true);
    ASSERT_EQ(task.Install(thread.Loop(), 0, 0.001), noErr);
    // The loop survives each throw and keeps firing.
    EXPECT_TRUE(WaitUntil([&] { return task.firings >= 3; }));
    EXPECT_EQ(task.Install(nullptr, 0, 0), paramErr);
    EXPECT_FALSE(task.IsInstalled());
}

namespace {

// Touches its own members while firing, so it removes its timer before they go.
class BusyTask : public LTimerTask {
public:
    ~BusyTask() override { Remove(); }

    void RunTask() override
    {
        entered = true;
        for (int i = 0; i < 20; ++i) {
            m_Samples.push_back(i);
            Pause(1);
        }
    }

    std::atomic<bool> entered{false};

private:
    std::vector<int> m_Samples;
};

} // namespace

TEST(LTimerTask, DestroyedWhileFiring)
{
    EventLoopThread thread;
    for (int round = 0; round < 3; ++round) {
        auto* task = new BusyTask;
        ASSERT_EQ(task->Install(thread.Loop(), 0, 0.001), noErr);
        ASSERT_TRUE(WaitUntil([&] { return task->entered.load(); }));
        delete task;  // waits for the firing in progress, then no more firings
    }
}
