#include "Tasks.h"

#include <errno.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace {

std::atomic<int> g_failNextCreations{0};

// Kernel thread ids of the running tasks, so a weight can reach another task's thread. Never
// destroyed: detached tasks may still be leaving it while the process exits.
struct Registry {
    std::mutex mutex;
    std::unordered_map<MPTaskID, pid_t> threads;  // guarded by mutex
};

Registry& TheRegistry()
{
    static Registry* const s_pRegistry = new Registry;
    return *s_pRegistry;
}

// Keeps the running task in the registry for the length of its entry.
class RegisteredTask {
public:
    RegisteredTask() : m_task(MPCurrentTaskID())
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> guard(registry.mutex);
        registry.threads[m_task] = static_cast<pid_t>(syscall(SYS_gettid));
    }
    ~RegisteredTask()
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> guard(registry.mutex);
        registry.threads.erase(m_task);
    }
    RegisteredTask(const RegisteredTask&) = delete;
    RegisteredTask& operator=(const RegisteredTask&) = delete;

private:
    MPTaskID m_task;
};

// Lives on the creator's stack until the new task has read it and published its identity.
struct TaskStart {
    TaskProc entry;
    void* parameter;
    std::mutex mutex;
    std::condition_variable published;
    MPTaskID task = nullptr;  // guarded by mutex
    bool bPublished = false;  // guarded by mutex
};

void* TaskMain(void* argument)
{
    RegisteredTask registered;
    auto* start = static_cast<TaskStart*>(argument);
    const TaskProc entry = start->entry;
    void* const parameter = start->parameter;
    {
        std::lock_guard<std::mutex> guard(start->mutex);
        start->task = MPCurrentTaskID();
        start->bPublished = true;
        start->published.notify_one();
    }
    // The creator may already have left: start is not touched from here on.
    entry(parameter);
    return nullptr;
}

bool ConsumeInjectedFailure()
{
    int remaining = g_failNextCreations.load(std::memory_order_relaxed);
    while (remaining > 0) {
        if (g_failNextCreations.compare_exchange_weak(remaining, remaining - 1, std::memory_order_relaxed))
            return true;
    }
    return false;
}

} // namespace

OSStatus MPCreateTask(TaskProc entry, void* parameter, ByteCount stackSize, MPTaskID* task)
{
    if (entry == nullptr || task == nullptr)
        return paramErr;
    if (ConsumeInjectedFailure())
        return kMPInsufficientResourcesErr;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return kMPInsufficientResourcesErr;
    const ByteCount bytes = stackSize == 0 ? kMPTaskDefaultStackBytes : stackSize;
    int failed = pthread_attr_setstacksize(&attributes, bytes);
    if (failed == 0)
        failed = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);

    TaskStart start{entry, parameter, {}, {}, nullptr, false};
    pthread_t thread;
    if (failed == 0)
        failed = pthread_create(&thread, &attributes, TaskMain, &start);
    pthread_attr_destroy(&attributes);
    if (failed != 0)
        return failed == EINVAL ? OSStatus{paramErr} : OSStatus{kMPInsufficientResourcesErr};

    std::unique_lock<std::mutex> guard(start.mutex);
    start.published.wait(guard, [&start] { return start.bPublished; });
    *task = start.task;
    return noErr;
}

void PlatformFailNextTaskCreations(int count)
{
    g_failNextCreations.store(count < 0 ? 0 : count, std::memory_order_relaxed);
}

int MPNiceForTaskWeight(UInt32 weight)
{
    struct Step {
        UInt32 minimumWeight;
        int nice;
    };
    static constexpr Step kSteps[] = {{7000, 0}, {1000, 5}, {100, 10}};
    for (const Step& step : kSteps) {
        if (weight >= step.minimumWeight)
            return step.nice;
    }
    return 15;
}

OSStatus MPSetTaskWeight(MPTaskID task, UInt32 weight)
{
    if (weight == 0)
        return paramErr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    const auto found = registry.threads.find(task);
    if (found == registry.threads.end())
        return kMPInvalidIDErr;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(found->second), MPNiceForTaskWeight(weight)) != 0)
        return kMPInsufficientResourcesErr;
    return noErr;
}
