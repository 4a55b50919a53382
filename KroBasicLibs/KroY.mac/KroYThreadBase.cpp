#include "KroYThreadBase.h"

#include <new>

#include "KroZStatus.h"
#include "Tasks.h"

namespace {

struct LevelWeight {
    int32_t level;
    unsigned int weight;
};

// Task weights of the levels 10 to 16; 11 is the lowest weight, below level 10.
constexpr LevelWeight kLevelWeights[] = {
    {10, 100}, {11, 50}, {12, 1000}, {13, 7000}, {14, 7000}, {15, 10000}, {16, 10000},
};

const LevelWeight* FindLevel(int32_t level)
{
    for (const LevelWeight& entry : kLevelWeights) {
        if (entry.level == level)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Owned by the new task: the thread object, the parameter of a Run_Prm run and the run-end
// signal the task raises once it no longer touches the object.
struct KroYThreadBase::TaskParameter {
    KroYThreadBase* pThread;
    bool bWithPrm;
    void* prm;
    std::shared_ptr<KroZThreadRunEnd> spRunEnd;
};

std::atomic<bool> KroYThreadBase::m_bValidPriorityControl{false};
std::atomic<int> KroYThreadBase::ms_nCachedProcessorCount{0};

KroYThreadBase::KroYThreadBase()
    : m_TaskID(nullptr), m_nCurrentPriority(THREAD_PRIORITY_NORMAL), m_nStartPriority(kStartPriorityNone)
{
}

KroYThreadBase::~KroYThreadBase()
{
    WaitSubThreadExit(-1);
}

int16_t KroYThreadBase::CreateThreadSelf()
{
    return CreateTask(false, nullptr);
}

int16_t KroYThreadBase::CreateThreadSelf_Prm(void* prm)
{
    return CreateTask(true, prm);
}

int16_t KroYThreadBase::CreateTask(bool bWithPrm, void* prm)
{
    auto* pParameter = new (std::nothrow) TaskParameter{this, bWithPrm, prm, GetRunEnd()};
    if (pParameter == nullptr)
        return KROZ_ERR_THREAD_CREATE;
    // The start level is recorded before the task can run: its BeforeRun compares against it, and
    // a task that saw the level of before would put that level back after ours.
    const int32_t previous = m_nCurrentPriority.exchange(m_nStartPriority, std::memory_order_relaxed);
    MPTaskID task = nullptr;
    if (MPCreateTask(thread_entry_mac_mp, pParameter, 0, &task) != noErr) {
        m_nCurrentPriority.store(previous, std::memory_order_relaxed);
        delete pParameter;
        return KROZ_ERR_THREAD_CREATE;
    }
    m_TaskID.store(task, std::memory_order_release);
    SetThreadPrioritySelf(static_cast<_THREAD_PRIORITY>(m_nStartPriority));
    return KROZ_OK;
}

OSStatus KroYThreadBase::thread_entry_mac_mp(void* parameter)
{
    auto* pParameter = static_cast<TaskParameter*>(parameter);
    pParameter->pThread->m_TaskID.store(MPCurrentTaskID(), std::memory_order_release);
    if (pParameter->bWithPrm)
        pParameter->pThread->RunInternal_Prm(pParameter->prm);
    else
        pParameter->pThread->RunInternal();
    SignalRunEnd(pParameter->spRunEnd);
    delete pParameter;
    return noErr;
}

void KroYThreadBase::SleepSelf(int ms) const
{
    SleepStatic(ms);
}

int16_t KroYThreadBase::SetThreadPrioritySelf(_THREAD_PRIORITY level)
{
    m_nCurrentPriority.store(level, std::memory_order_relaxed);
    unsigned int weight = 0;
    const int16_t status = ThreadPriorityToTaskWeight(level, weight);
    if (status == KROZ_OK)
        SetThreadWeight(weight);
    return status;
}

void KroYThreadBase::BeforeRun()
{
    const int32_t current = GetCurrentPriority();
    if (current != m_nStartPriority)
        SetThreadPrioritySelf(static_cast<_THREAD_PRIORITY>(current));
}

void KroYThreadBase::SetThreadName(const KroZString& name)
{
    KroZThreadBase::SetThreadName(name);
    UpdateThreadName();
}

void KroYThreadBase::SetThreadWeight(unsigned int weight)
{
    if (m_bValidPriorityControl.load(std::memory_order_relaxed))
        MPSetTaskWeight(GetTaskID(), weight);
}

int KroYThreadBase::GetProcessorCount()
{
    int count = ms_nCachedProcessorCount.load(std::memory_order_relaxed);
    if (count < 1) {
        count = static_cast<int>(MPProcessors());
        ms_nCachedProcessorCount.store(count, std::memory_order_relaxed);
        ms_nProcessorCount.store(count, std::memory_order_relaxed);
    }
    return count;
}

void KroYThreadBase::ForgetProcessorCount()
{
    ms_nCachedProcessorCount.store(0, std::memory_order_relaxed);
}

int16_t KroYThreadBase::SetThreadPriorityStatic(_THREAD_PRIORITY level)
{
    unsigned int weight = 0;
    return ThreadPriorityToTaskWeight(level, weight);
}

int16_t KroYThreadBase::ThreadPriorityToTaskWeight(_THREAD_PRIORITY level, unsigned int& weight)
{
    if (level == THREAD_PRIORITY_NONE)
        return 1;
    const LevelWeight* pEntry = FindLevel(level);
    if (pEntry == nullptr)
        return -1;
    weight = pEntry->weight;
    return KROZ_OK;
}

int16_t KroYThreadBase::SetPriorityClassStatic(_PRIORITY_CLASS)
{
    return -1;
}

int16_t KroYThreadBase::SetMinimumTimeSlice()
{
    return KROZ_OK;
}

int16_t KroYThreadBase::ResetMinimumTimeSlice()
{
    return KROZ_OK;
}

int KroYThreadBase::GetCurrentProcessorNo()
{
    return -1;
}

int KroYThreadBase::SetThreadIdealProcessorStatic(int)
{
    return -1;
}

int KroYThreadBase::GetThreadIdealProcessorStatic()
{
    return -1;
}
