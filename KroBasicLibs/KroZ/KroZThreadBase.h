#pragma once
// Base of every thread the engine starts itself. A derived class supplies Run (or Run_Prm in
// KroZThreadBase2) and the platform class creates the task.
//
// The run lock is the heart of it: CreateThread takes it on the creating thread and the new task
// releases it as the last step of its run, so waiting for the end of a run is acquiring that lock
// and letting it go again. Because the task still executes a few instructions after that release,
// the task also reports its real end through a run-end signal that lives apart from the object;
// WaitSubThreadExit waits for both, so an owner may free the object as soon as the wait returns.
//
// Destruction waits for the current run without stopping it: the owner makes Run return first.
// A concrete thread class waits in its own destructor (WaitSubThreadExit(-1)) before its members
// go, because the base destructor runs only after the derived parts are gone.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "KroZSemaphoreX.h"
#include "KroZStatus.h"
#include "KroZString.h"
#include "Multiprocessing.h"

class KroZThreadRunEnd;

enum : int16_t {
    KROZ_ERR_THREAD_CREATE = -11001,  // the system refused to create a task
};

class KroZThreadBase {
public:
    enum _THREAD_PRIORITY : int32_t {
        THREAD_PRIORITY_NONE = 0,          // nothing to apply
        THREAD_PRIORITY_IDLE = 10,
        THREAD_PRIORITY_LOWEST = 11,
        THREAD_PRIORITY_BELOW_NORMAL = 12,
        THREAD_PRIORITY_NORMAL = 13,       // callers set 13 to return to normal
        THREAD_PRIORITY_ABOVE_NORMAL = 14,
        THREAD_PRIORITY_HIGHEST = 15,
        THREAD_PRIORITY_TIME_CRITICAL = 16,
    };

    enum _THREAD_STATE : int32_t {
        THREAD_STATE_NEVER_STARTED = 0,
        THREAD_STATE_CREATED = 1,   // task created, run not yet begun
        THREAD_STATE_RUNNING = 2,   // set after BeforeRun
        THREAD_STATE_FINISHED = 3,  // set when Run returns
    };

    KroZThreadBase();
    KroZThreadBase(const KroZThreadBase&) = delete;
    KroZThreadBase& operator=(const KroZThreadBase&) = delete;
    virtual ~KroZThreadBase();

    virtual int16_t CreateThreadSelf() = 0;
    virtual void SleepSelf(int ms) const = 0;
    virtual void Run() = 0;
    virtual int16_t SetThreadPrioritySelf(_THREAD_PRIORITY level) = 0;
    virtual void BeforeRun();
    virtual void AfterRun();
    virtual void UpdateThreadName();
    virtual void EnterRun();
    virtual void LeaveRun();
    virtual void SetThreadName(const KroZString& name);

    // Starts a run. 0; KROZ_ERR_THREAD_TIMEOUT (-11011) when a previous run may still be active
    // and ms < 1, or it did not end within ms; KROZ_ERR_NO_MEMORY; or the failure of
    // CreateThreadSelf.
    int16_t CreateThread(int ms);
    // Waits for the current run to end: -1 without limit, 0 only tests, n up to n ms. 0 when no
    // run is active (also for a thread never started), -11011 when the time ran out.
    int16_t WaitSubThreadExit(int ms);

    void Sleep(int ms) const { SleepSelf(ms); }
    int16_t SetThreadPriority(_THREAD_PRIORITY level) { return SetThreadPrioritySelf(level); }

    int32_t GetThreadState() const { return m_nThreadState.load(std::memory_order_acquire); }
    // A copy: the name may be renamed from another thread meanwhile.
    KroZString GetThreadName() const { return KroZString(m_ThreadName); }

    static MPTaskID GetCurrentThreadID();
    static MPTaskID GetMainThreadID();
    // False while the main thread is not recorded, which nothing in the engine does.
    static bool IsMainThread();
    // An address inside the caller's own stack frame.
    static void* GetStackPointer();
    // Bytes to reserve so that this run starts n bytes below the previous one, modulo 64 KiB
    // and to 16 bytes; 16 when the arithmetic gives 0. Caller holds the stagger lock.
    static int CalcStackAjdustBytes(unsigned int n);
    static void DummyFunc(void* p);
    // Sleeps ms milliseconds; below 1 only yields the processor. Always 0.
    static int SleepStatic(int ms);

    // -1 until KroYThreadBase::GetProcessorCount has run; read directly by engine code.
    static std::atomic<int> ms_nProcessorCount;
    static MPTaskID ms_MainThreadID;

protected:
    // The common start of CreateThread and CreateThread_Prm: pCreate creates the task.
    int16_t StartRun(int ms, int16_t (*pCreate)(KroZThreadBase* pSelf, void* prm), void* prm);
    // Run by the new task: the hooks around pBody, ending with the release of the run lock. An
    // exception escaping a hook or the body still ends the run properly, so waiters are
    // released on every path.
    void RunInternalWith(void (*pBody)(KroZThreadBase* pSelf, void* prm), void* prm);
    void RunInternal();

    // The signal the task raises when it no longer touches this object. StartRun makes a fresh
    // one for each run before it creates the task; the platform class hands it to the task.
    std::shared_ptr<KroZThreadRunEnd> GetRunEnd() const;
    // Called by the task after its run: from here on the object may be freed.
    static void SignalRunEnd(const std::shared_ptr<KroZThreadRunEnd>& spRunEnd);

private:
    static KroZSemaphoreX& StackStaggerLock();

    KroZSemaphoreX m_RunLock;                   // held from CreateThread to the end of the run
    std::atomic<int32_t> m_nThreadState;
    KroZString m_ThreadName;                    // guarded by its own lock
    mutable std::mutex m_RunEndMutex;           // guards m_spRunEnd
    std::shared_ptr<KroZThreadRunEnd> m_spRunEnd;

    static int32_t ms_nPrevStackPosition;       // guarded by StackStaggerLock()
};
