#pragma once
// The platform thread: a KroZThreadBase2 whose runs are tasks of the Platform layer, with the
// processor count, priority levels and the other static thread functions of this platform.
//
// Priority levels are recorded and validated; task weights reach the system only while
// m_bValidPriorityControl is set, which nothing in the engine does.

#include <atomic>
#include <cstdint>

#include "KroZThreadBase2.h"
#include "Multiprocessing.h"

class KroYThreadBase : public KroZThreadBase2 {
public:
    // No priority class is supported on this platform; the type exists for the callers' sake.
    enum _PRIORITY_CLASS : int32_t {};

    // The level CreateThreadSelf applies to a new task: none.
    static constexpr int32_t kStartPriorityNone = -2;

    KroYThreadBase();
    ~KroYThreadBase() override;

    int16_t CreateThreadSelf() override;
    int16_t CreateThreadSelf_Prm(void* prm) override;
    void SleepSelf(int ms) const override;
    // Records the level whatever it is; 1 for level 0, 0 for 10 to 16, -1 otherwise.
    int16_t SetThreadPrioritySelf(_THREAD_PRIORITY level) override;
    // Re-applies the current level on the task when it differs from the start level.
    void BeforeRun() override;
    // The base copy; the name is not handed to the system.
    void SetThreadName(const KroZString& name) override;

    void SetThreadWeight(unsigned int weight);

    MPTaskID GetTaskID() const { return m_TaskID.load(std::memory_order_acquire); }
    int32_t GetCurrentPriority() const { return m_nCurrentPriority.load(std::memory_order_relaxed); }
    int32_t GetStartPriority() const { return m_nStartPriority; }

    // Processors this process may use; asks the system until it has a positive answer.
    static int GetProcessorCount();
    // Drops the cached count so that the next GetProcessorCount asks the system again.
    static void ForgetProcessorCount();
    // For the calling thread: 1 for level 0, 0 for 10 to 16, -1 otherwise; changes nothing.
    static int16_t SetThreadPriorityStatic(_THREAD_PRIORITY level);
    // 0 with the weight for levels 10 to 16, 1 for level 0 (weight untouched), -1 otherwise.
    static int16_t ThreadPriorityToTaskWeight(_THREAD_PRIORITY level, unsigned int& weight);
    static int16_t SetPriorityClassStatic(_PRIORITY_CLASS priorityClass);
    static int16_t SetMinimumTimeSlice();
    static int16_t ResetMinimumTimeSlice();
    // Processor numbers and hints are not available on this platform: -1.
    static int GetCurrentProcessorNo();
    static int SetThreadIdealProcessorStatic(int processor);
    static int GetThreadIdealProcessorStatic();
    // Lock hand-over and timer cost while more and more busy threads compete; prints to stdout.
    // Each measurement is nSeries series of nRounds hand-overs. 0, or the failure of the start of
    // the test thread.
    static int16_t DebugPerformanceAnalize(int nSeries = 10, int nRounds = 10000);

    static std::atomic<bool> m_bValidPriorityControl;

private:
    struct TaskParameter;
    static OSStatus thread_entry_mac_mp(void* parameter);
    int16_t CreateTask(bool bWithPrm, void* prm);

    std::atomic<MPTaskID> m_TaskID;
    std::atomic<int32_t> m_nCurrentPriority;  // written by the owner and by the task
    int32_t m_nStartPriority;

    static std::atomic<int> ms_nCachedProcessorCount;
};
