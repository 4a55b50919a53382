#pragma once
// A thread that runs its own event loop until the fixture ends, and a bounded wait for a
// condition that another thread makes true.

#include <chrono>
#include <future>
#include <thread>

#include "EventLoop.h"

class EventLoopThread {
public:
    EventLoopThread()
    {
        std::promise<EventLoopRef> started;
        std::future<EventLoopRef> loop = started.get_future();
        m_Thread = std::thread([started = std::move(started)]() mutable {
            started.set_value(GetCurrentEventLoop());
            while (RunCurrentEventLoop(kEventDurationForever) != eventLoopQuitErr) {
            }
        });
        m_Loop = loop.get();
    }
    ~EventLoopThread()
    {
        QuitEventLoop(m_Loop);
        m_Thread.join();
    }
    EventLoopThread(const EventLoopThread&) = delete;
    EventLoopThread& operator=(const EventLoopThread&) = delete;

    EventLoopRef Loop() const { return m_Loop; }
    std::thread::id Id() const { return m_Thread.get_id(); }

private:
    std::thread m_Thread;
    EventLoopRef m_Loop = nullptr;
};

// Polls until the condition holds; false after five seconds.
template <typename Condition>
bool WaitUntil(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
