#include "EventLoop.h"

#include "EventLoopThread.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct Firings {
    std::atomic<int> count{0};
    std::atomic<bool> onLoopThread{true};
    std::thread::id loopThread;
};

void CountFiring(EventLoopTimerRef, void* data)
{
    auto* firings = static_cast<Firings*>(data);
    if (std::this_thread::get_id() != firings->loopThread)
        firings->onLoopThread = false;
    ++firings->count;
}

void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

TEST(EventLoop, TimersFireOnTheLoopThreadUntilRemoved)
{
    EventLoopThread thread;
    Firings firings;
    firings.loopThread = thread.Id();
    EventLoopTimerRef timer = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(thread.Loop(), 0, 0.001, NewEventLoopTimerUPP(CountFiring), &firings, &timer),
              noErr);
    EXPECT_TRUE(WaitUntil([&] { return firings.count >= 3; }));
    EXPECT_EQ(RemoveEventLoopTimer(timer), noErr);
    const int removedAt = firings.count;
    Pause(20);
    EXPECT_EQ(firings.count, removedAt);
    EXPECT_TRUE(firings.onLoopThread);
    EXPECT_EQ(RemoveEventLoopTimer(timer), paramErr);
    EXPECT_EQ(SetEventLoopTimerNextFireTime(timer, 0), paramErr);
}

TEST(EventLoop, NextFireTimeReschedules)
{
    EventLoopThread thread;
    Firings firings;
    firings.loopThread = thread.Id();
    EventLoopTimerRef timer = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(thread.Loop(), kEventDurationForever, 0, CountFiring, &firings, &timer), noErr);
    Pause(20);
    EXPECT_EQ(firings.count, 0);
    ASSERT_EQ(SetEventLoopTimerNextFireTime(timer, 0.001), noErr);
    EXPECT_TRUE(WaitUntil([&] { return firings.count == 1; }));
    Pause(20);
    EXPECT_EQ(firings.count, 1);  // no interval: once
    ASSERT_EQ(SetEventLoopTimerNextFireTime(timer, 0), noErr);
    EXPECT_TRUE(WaitUntil([&] { return firings.count == 2; }));
    EXPECT_EQ(RemoveEventLoopTimer(timer), noErr);
}

TEST(EventLoop, MainAndCurrentLoops)
{
    EXPECT_EQ(GetCurrentEventLoop(), GetMainEventLoop());
    EventLoopRef other = nullptr;
    std::thread([&] { other = GetCurrentEventLoop(); }).join();
    EXPECT_NE(other, GetMainEventLoop());
    // The thread has ended and its loop with it.
    Firings firings;
    EXPECT_EQ(InstallEventLoopTimer(other, 0, 0, CountFiring, &firings, nullptr), paramErr);
    EXPECT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, 0, nullptr, nullptr, nullptr), paramErr);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunCurrentEventLoop(0.01), eventLoopTimedOutErr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
    ASSERT_EQ(QuitEventLoop(GetMainEventLoop()), noErr);
    EXPECT_EQ(RunCurrentEventLoop(kEventDurationForever), eventLoopQuitErr);

    firings.loopThread = std::this_thread::get_id();
    EventLoopTimerRef timer = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, 0, CountFiring, &firings, &timer), noErr);
    EXPECT_EQ(RunCurrentEventLoop(kEventDurationNoWait), eventLoopTimedOutErr);
    EXPECT_EQ(firings.count, 1);
    EXPECT_TRUE(firings.onLoopThread);
    EXPECT_EQ(RemoveEventLoopTimer(timer), noErr);
}

namespace {

struct SlowFiring {
    std::atomic<bool> entered{false};
    bool finished = false;  // written by the firing, read after removal: no lock needed if removal waits
};

void FireSlowly(EventLoopTimerRef, void* data)
{
    auto* slow = static_cast<SlowFiring*>(data);
    slow->entered = true;
    Pause(30);
    slow->finished = true;
}

void RemoveItself(EventLoopTimerRef timer, void* data)
{
    *static_cast<std::atomic<OSStatus>*>(data) = RemoveEventLoopTimer(timer);
}

} // namespace

TEST(EventLoop, RemovalWaitsForAFiringInProgress)
{
    EventLoopThread thread;
    SlowFiring slow;
    EventLoopTimerRef timer = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(thread.Loop(), 0, 0, FireSlowly, &slow, &timer), noErr);
    ASSERT_TRUE(WaitUntil([&] { return slow.entered.load(); }));
    EXPECT_EQ(RemoveEventLoopTimer(timer), noErr);
    EXPECT_TRUE(slow.finished);

    std::atomic<OSStatus> fromItself{1};
    ASSERT_EQ(InstallEventLoopTimer(thread.Loop(), 0, 0, RemoveItself, &fromItself, &timer), noErr);
    ASSERT_TRUE(WaitUntil([&] { return fromItself != 1; }));
    EXPECT_EQ(fromItself, noErr);
    EXPECT_EQ(RemoveEventLoopTimer(timer), paramErr);
}
