#include "Multiprocessing.h"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>

namespace {

// A binary semaphore: a flag under a mutex, so a second signal cannot raise a count.
struct BinarySemaphore {
    std::mutex mutex;
    std::condition_variable signalled;
    bool flag = false;
};

BinarySemaphore* FromID(MPSemaphoreID semaphore)
{
    return reinterpret_cast<BinarySemaphore*>(semaphore);
}

std::atomic<uintptr_t> g_nextTaskID{1};
std::atomic<ItemCount> g_processorCountOverride{0};

} // namespace

MPTaskID MPCurrentTaskID()
{
    thread_local const uintptr_t id = g_nextTaskID.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<MPTaskID>(id);
}

void MPYield()
{
    std::this_thread::yield();
}

OSStatus MPCreateSemaphore(MPSemaphoreCount maximumValue, MPSemaphoreCount initialValue, MPSemaphoreID* semaphore)
{
    if (semaphore == nullptr || maximumValue != 1 || initialValue > 1)
        return paramErr;
    auto* created = new (std::nothrow) BinarySemaphore;
    if (created == nullptr)
        return memFullErr;
    created->flag = initialValue == 1;
    *semaphore = reinterpret_cast<MPSemaphoreID>(created);
    return noErr;
}

OSStatus MPWaitOnSemaphore(MPSemaphoreID semaphore, Duration timeout)
{
    BinarySemaphore* sem = FromID(semaphore);
    if (sem == nullptr)
        return kMPInvalidIDErr;
    std::unique_lock<std::mutex> hold(sem->mutex);
    const auto taken = [sem] { return sem->flag; };
    bool signalled;
    if (timeout == kDurationForever) {
        sem->signalled.wait(hold, taken);
        signalled = true;
    } else {
        const auto span = timeout >= 0 ? std::chrono::microseconds(int64_t{timeout} * 1000)
                                       : std::chrono::microseconds(-int64_t{timeout});
        signalled = sem->signalled.wait_until(hold, std::chrono::steady_clock::now() + span, taken);
    }
    if (!signalled)
        return kMPTimeoutErr;
    sem->flag = false;
    return noErr;
}

OSStatus MPSignalSemaphore(MPSemaphoreID semaphore)
{
    BinarySemaphore* sem = FromID(semaphore);
    if (sem == nullptr)
        return kMPInvalidIDErr;
    {
        std::lock_guard<std::mutex> hold(sem->mutex);
        if (sem->flag)
            return kMPInsufficientResourcesErr;
        sem->flag = true;
    }
    sem->signalled.notify_one();
    return noErr;
}

OSStatus MPDeleteSemaphore(MPSemaphoreID semaphore)
{
    BinarySemaphore* sem = FromID(semaphore);
    if (sem == nullptr)
        return kMPInvalidIDErr;
    delete sem;
    return noErr;
}

ItemCount MPProcessors()
{
    const ItemCount forced = g_processorCountOverride.load(std::memory_order_relaxed);
    if (forced != 0)
        return forced;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<ItemCount>(count) : 1;
}

void PlatformSetProcessorCountOverride(ItemCount count)
{
    g_processorCountOverride.store(count, std::memory_order_relaxed);
}
