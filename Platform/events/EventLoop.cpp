#include "EventLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

using Clock = std::chrono::steady_clock;

struct OpaqueEventLoopRef {
    std::condition_variable wake;  // a timer changed, or quit was asked
    bool quit = false;
};

struct __EventLoopTimer {
    EventLoopRef loop = nullptr;
    Clock::time_point next = Clock::time_point::max();  // max: not scheduled
    Clock::duration interval{};                          // zero: fires once
    EventLoopTimerUPP callback = nullptr;
    void* userData = nullptr;
    bool firing = false;
    std::thread::id firingThread;
};

namespace {

// Kept for the life of the process, so that thread-exit cleanup never meets a destroyed registry.
struct LoopRegistry {
    std::mutex lock;
    std::condition_variable firingDone;
    std::unordered_set<EventLoopRef> loops;                                          // guarded by lock
    std::unordered_map<EventLoopTimerRef, std::shared_ptr<__EventLoopTimer>> timers;  // guarded by lock
};

LoopRegistry& Registry()
{
    static LoopRegistry* registry = new LoopRegistry;
    return *registry;
}

// Null when memory runs out; every call then refuses the null loop.
EventLoopRef RegisterLoop()
{
    EventLoopRef loop = new (std::nothrow) OpaqueEventLoopRef;
    if (!loop)
        return nullptr;
    LoopRegistry& registry = Registry();
    try {
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.loops.insert(loop);
    } catch (const std::bad_alloc&) {
        delete loop;
        return nullptr;
    }
    return loop;
}

// A thread's own loop ends with the thread, taking its timers with it.
struct ThreadLoop {
    EventLoopRef loop = nullptr;
    ~ThreadLoop()
    {
        if (!loop)
            return;
        LoopRegistry& registry = Registry();
        {
            std::lock_guard<std::mutex> guard(registry.lock);
            registry.loops.erase(loop);
            std::erase_if(registry.timers, [this](const auto& entry) { return entry.second->loop == loop; });
        }
        delete loop;
    }
};

bool IsMainThread()
{
    return gettid() == getpid();
}

// A time from now, or max for never.
Clock::time_point After(Clock::time_point now, EventTime seconds)
{
    if (!(seconds >= 0) || seconds > kEventDurationLongest)
        return Clock::time_point::max();
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::shared_ptr<__EventLoopTimer> FindTimer(LoopRegistry& registry, EventLoopTimerRef timer)
{
    const auto found = registry.timers.find(timer);
    return found == registry.timers.end() ? nullptr : found->second;
}

} // namespace

EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr proc)
{
    return proc;
}

void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}

EventTime GetCurrentEventTime()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

EventLoopRef GetMainEventLoop()
{
    static const EventLoopRef mainLoop = RegisterLoop();
    return mainLoop;
}

EventLoopRef GetCurrentEventLoop()
{
    if (IsMainThread())
        return GetMainEventLoop();
    thread_local ThreadLoop threadLoop;
    if (!threadLoop.loop)  // made on first request, retried after a failure
        threadLoop.loop = RegisterLoop();
    return threadLoop.loop;
}

OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP callback, void* userData, EventLoopTimerRef* outTimer)
{
    if (!callback)
        return paramErr;
    const Clock::time_point now = Clock::now();
    const Clock::time_point repeat = After(now, interval);
    std::shared_ptr<__EventLoopTimer> timer;
    try {
        timer = std::make_shared<__EventLoopTimer>();
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    timer->loop = loop;
    timer->next = After(now, fireDelay);
    timer->interval = repeat == Clock::time_point::max() ? Clock::duration::zero() : repeat - now;
    timer->callback = callback;
    timer->userData = userData;
    LoopRegistry& registry = Registry();
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        if (!registry.loops.count(loop))
            return paramErr;
        try {
            registry.timers.emplace(timer.get(), timer);
        } catch (const std::bad_alloc&) {
            return memFullErr;
        }
        loop->wake.notify_all();
    }
    if (outTimer)
        *outTimer = timer.get();
    return noErr;
}

OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire)
{
    LoopRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const std::shared_ptr<__EventLoopTimer> found = FindTimer(registry, timer);
    if (!found)
        return paramErr;
    found->next = After(Clock::now(), nextFire);
    found->loop->wake.notify_all();
    return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer)
{
    LoopRegistry& registry = Registry();
    std::unique_lock<std::mutex> lock(registry.lock);
    const std::shared_ptr<__EventLoopTimer> found = FindTimer(registry, timer);
    if (!found)
        return paramErr;
    registry.timers.erase(timer);
    if (found->firing && found->firingThread != std::this_thread::get_id())
        registry.firingDone.wait(lock, [&] { return !found->firing; });
    return noErr;
}

OSStatus RunCurrentEventLoop(EventTimeout timeout)
{
    const EventLoopRef loop = GetCurrentEventLoop();
    if (!loop)
        return memFullErr;
    const Clock::time_point deadline = After(Clock::now(), timeout);
    LoopRegistry& registry = Registry();
    std::unique_lock<std::mutex> lock(registry.lock);
    for (;;) {
        if (loop->quit) {
            loop->quit = false;
            return eventLoopQuitErr;
        }
        const Clock::time_point now = Clock::now();
        std::shared_ptr<__EventLoopTimer> due;
        Clock::time_point wakeAt = deadline;
        for (const auto& [ref, timer] : registry.timers) {
            if (timer->loop != loop || timer->firing)
                continue;
            if (timer->next <= now && (!due || timer->next < due->next))
                due = timer;
            wakeAt = std::min(wakeAt, timer->next);
        }
        if (due) {
            // Scheduled before the call, so that a new fire time set by the callback stands.
            // A repeating timer that fell behind skips the firings it missed.
            if (due->interval == Clock::duration::zero())
                due->next = Clock::time_point::max();
            else
                due->next = due->next + due->interval > now ? due->next + due->interval : now + due->interval;
            due->firing = true;
            due->firingThread = std::this_thread::get_id();
            lock.unlock();
            due->callback(due.get(), due->userData);
            lock.lock();
            due->firing = false;
            registry.firingDone.notify_all();
            continue;
        }
        if (now >= deadline)
            return eventLoopTimedOutErr;
        if (wakeAt == Clock::time_point::max())
            loop->wake.wait(lock);
        else
            loop->wake.wait_until(lock, wakeAt);
    }
}

OSStatus QuitEventLoop(EventLoopRef loop)
{
    LoopRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (!registry.loops.count(loop))
        return paramErr;
    loop->quit = true;
    loop->wake.notify_all();
    return noErr;
}
