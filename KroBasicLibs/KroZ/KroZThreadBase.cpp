#include "KroZThreadBase.h"

#include <chrono>
#include <condition_variable>

#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "Timing.h"

namespace {
const char kSourcePath[] = "KroBasicLibs/KroZ/KroZThreadBase";
// Each run starts this many bytes below the previous one (modulo 64 KiB), so the hot stack
// frames of threads started one after another do not share cache sets.
constexpr unsigned int kStackStaggerBytes = 7708;
}  // namespace

// Raised once the task of one run has let go of its thread object. Shared by the object and
// the task, so it outlives whichever of the two goes first.
class KroZThreadRunEnd {
public:
    void Signal()
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_bEnded = true;
        m_Ended.notify_all();
    }

    // True once signalled; waits up to ms milliseconds (-1 without limit, 0 only tests).
    bool Wait(int ms)
    {
        std::unique_lock<std::mutex> guard(m_Mutex);
        if (ms < 0) {
            m_Ended.wait(guard, [this] { return m_bEnded; });
            return true;
        }
        return m_Ended.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_bEnded; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Ended;
    bool m_bEnded = false;  // guarded by m_Mutex
};

std::atomic<int> KroZThreadBase::ms_nProcessorCount{-1};
MPTaskID KroZThreadBase::ms_MainThreadID = nullptr;
int32_t KroZThreadBase::ms_nPrevStackPosition = 0;

KroZThreadBase::KroZThreadBase()
    : m_nThreadState(THREAD_STATE_NEVER_STARTED)
{
}

KroZThreadBase::~KroZThreadBase()
{
    WaitSubThreadExit(-1);
}

void KroZThreadBase::BeforeRun() {}
void KroZThreadBase::AfterRun() {}
void KroZThreadBase::UpdateThreadName() {}
void KroZThreadBase::EnterRun() {}
void KroZThreadBase::LeaveRun() {}

void KroZThreadBase::SetThreadName(const KroZString& name)
{
    m_ThreadName = name;
}

int16_t KroZThreadBase::CreateThread(int ms)
{
    return StartRun(ms, [](KroZThreadBase* pSelf, void*) { return pSelf->CreateThreadSelf(); }, nullptr);
}

int16_t KroZThreadBase::StartRun(int ms, int16_t (*pCreate)(KroZThreadBase* pSelf, void* prm), void* prm)
{
    const int32_t state = GetThreadState();
    if (state == THREAD_STATE_CREATED || state == THREAD_STATE_RUNNING) {
        if (ms < 1)
            return KROZ_ERR_THREAD_TIMEOUT;
        const int16_t status = WaitSubThreadExit(ms);
        if (status != KROZ_OK)
            return status;
    }
    // No run is active, so only a waiter passing through WaitSubThreadExit or a finishing task
    // can hold the run lock, and only for a moment: wait for it rather than start a second task
    // beside a lock we do not hold.
    m_RunLock.Lock(__LINE__, kSourcePath, nullptr, nullptr);

    std::shared_ptr<KroZThreadRunEnd> spRunEnd;
    if (!KroZTryAllocate([&] { spRunEnd = std::make_shared<KroZThreadRunEnd>(); })) {
        m_RunLock.Unlock();
        return KROZ_ERR_NO_MEMORY;
    }
    std::shared_ptr<KroZThreadRunEnd> spPrevious;
    {
        std::lock_guard<std::mutex> guard(m_RunEndMutex);
        spPrevious = std::move(m_spRunEnd);
        m_spRunEnd = std::move(spRunEnd);
    }
    // The previous task released the run lock; its last instructions follow right after.
    if (spPrevious)
        spPrevious->Wait(-1);

    // Set before the task exists, so the task's own later states are never overwritten.
    const int32_t previousState = m_nThreadState.exchange(THREAD_STATE_CREATED, std::memory_order_acq_rel);
    const int16_t status = pCreate(this, prm);
    if (status != KROZ_OK) {
        m_nThreadState.store(previousState, std::memory_order_release);
        SignalRunEnd(GetRunEnd());
        m_RunLock.Unlock();
        return status;
    }
    return KROZ_OK;
}

int16_t KroZThreadBase::WaitSubThreadExit(int ms)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();

    bool bAcquired;
    if (ms < 0)
        bAcquired = m_RunLock.Lock(__LINE__, kSourcePath, nullptr, nullptr);
    else if (ms == 0)
        bAcquired = m_RunLock.LockNoWait(__LINE__, kSourcePath);
    else
        bAcquired = m_RunLock.LockWithTimeOut(ms, __LINE__, kSourcePath, nullptr);
    if (!bAcquired)
        return KROZ_ERR_THREAD_TIMEOUT;
    m_RunLock.Unlock();

    const std::shared_ptr<KroZThreadRunEnd> spRunEnd = GetRunEnd();
    if (!spRunEnd)
        return KROZ_OK;
    int remaining = ms;
    if (ms > 0) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        remaining = spent >= ms ? 0 : ms - static_cast<int>(spent);
    }
    return spRunEnd->Wait(remaining) ? KROZ_OK : KROZ_ERR_THREAD_TIMEOUT;
}

void KroZThreadBase::RunInternal()
{
    RunInternalWith([](KroZThreadBase* pSelf, void*) { pSelf->Run(); }, nullptr);
}

// Left out of AddressSanitizer's instrumentation: it lays red zones around the reservation below
// and aligns it to 32 bytes, which would shift the run's start and break the 16-byte stagger.
__attribute__((no_sanitize_address)) void KroZThreadBase::RunInternalWith(
    void (*pBody)(KroZThreadBase* pSelf, void* prm), void* prm)
{
    int adjust;
    {
        KroZSemaphoreX& stagger = StackStaggerLock();
        stagger.Lock(__LINE__, kSourcePath, nullptr, nullptr);
        adjust = CalcStackAjdustBytes(kStackStaggerBytes);
        stagger.Unlock();
    }
    // The reserved bytes stay on the stack for the rest of the run; handing the block to a
    // function keeps the compiler from dropping the reservation.
    DummyFunc(__builtin_alloca(static_cast<size_t>((adjust + 30) & ~15)));

    bool bEntered = false;
    try {
        EnterRun();
        bEntered = true;
        BeforeRun();
        m_nThreadState.store(THREAD_STATE_RUNNING, std::memory_order_release);
        UpdateThreadName();
        pBody(this, prm);
    } catch (...) {
        // The task must still finish its run below: waiters rely on the release.
    }
    m_nThreadState.store(THREAD_STATE_FINISHED, std::memory_order_release);
    try {
        AfterRun();
    } catch (...) {
    }
    if (bEntered) {
        try {
            LeaveRun();
        } catch (...) {
        }
    }
    m_RunLock.Unlock();
}

std::shared_ptr<KroZThreadRunEnd> KroZThreadBase::GetRunEnd() const
{
    std::lock_guard<std::mutex> guard(m_RunEndMutex);
    return m_spRunEnd;
}

void KroZThreadBase::SignalRunEnd(const std::shared_ptr<KroZThreadRunEnd>& spRunEnd)
{
    if (spRunEnd)
        spRunEnd->Signal();
}

MPTaskID KroZThreadBase::GetCurrentThreadID()
{
    return MPCurrentTaskID();
}

MPTaskID KroZThreadBase::GetMainThreadID()
{
    return ms_MainThreadID;
}

bool KroZThreadBase::IsMainThread()
{
    return ms_MainThreadID != nullptr && ms_MainThreadID == MPCurrentTaskID();
}

void* KroZThreadBase::GetStackPointer()
{
    // The frame address, not a local's: sanitizers may move locals to a heap-backed fake stack.
    return __builtin_frame_address(0);
}

int KroZThreadBase::CalcStackAjdustBytes(unsigned int n)
{
    const uint32_t p = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetStackPointer()));
    const uint32_t q = static_cast<uint32_t>(ms_nPrevStackPosition) & 0xFFFFu;
    uint32_t adjust = (p - ((q - n) & 0xFFFFu)) & 0xFFF0u;
    if (adjust == 0)
        adjust = 16;
    ms_nPrevStackPosition = static_cast<int32_t>(p - adjust);
    return static_cast<int>(adjust);
}

void KroZThreadBase::DummyFunc(void* p)
{
    // An empty asm that claims to read p: the reservation it points into must exist.
    asm volatile("" : : "r"(p) : "memory");
}

int KroZThreadBase::SleepStatic(int ms)
{
    if (ms < 1)
        MPYield();
    else
        SleepMilliseconds(static_cast<UInt32>(ms));
    return 0;
}

KroZSemaphoreX& KroZThreadBase::StackStaggerLock()
{
    static KroZSemaphoreX s_sem;
    return s_sem;
}
