#pragma once
// The worker pool: worker threads that take queued jobs by class and priority.
//
// A worker looks at the queue from the front: the first job whose class is below its running
// limit selects that class, and of that class the job with the smallest priority value (the
// earliest of equals) runs. Idle jobs (class 2) stay queued; a worker runs one only when no job
// at all is running and its interval has passed since its previous start. A worker with nothing
// to do sleeps on the wake lock for up to 100 ms; inserting a job releases it, and each worker
// that takes a job releases it again for the next.
//
// Locks: the queue lock guards the queue, the running counts, the limits and the stop decision;
// it is taken before the free-list lock and never held while a job runs. The wake lock is a
// signal, released by whoever has news, whether it holds it or not.

#include <atomic>
#include <cstdint>

#include "KroYThreadBase.h"
#include "KroZBuffer.h"
#include "KroZList.h"
#include "KroZThreadService.h"

class KroYThreadService : public KroZThreadService {
public:
    // One queue entry. It shares the job with the caller. Guarded by the queue lock while queued.
    class Job : public KroZListElement {
    public:
        ~Job() override = default;
        // Back to a spare entry: no job, no interval, never started.
        void Reset();

        KroZObjContainer<KroZThreadServiceJob> m_Job;
        long long m_nInterval = -1;       // microseconds between runs of an idle entry, else -1
        long long m_nLastStart = 0;       // clock reading of the last start of an idle entry
        bool m_bStarted = false;          // the idle entry has started at least once
        int m_nClass = JOB_CLASS_0;
        int m_nPriority = 0;              // a smaller value is taken first within a class
    };

    class WorkerThread : public KroYThreadBase {
    public:
        WorkerThread();
        ~WorkerThread() override;
        // The pool's worker loop; returns when the pool stops.
        void Run() override;

        KroYThreadService* m_pService = nullptr;
    };

    // The clock of the idle intervals: microseconds that never go back in normal operation.
    using ClockFunc = long long (*)();

    KroYThreadService();
    // Ends the pool: queued jobs are cancelled and running ones waited for.
    ~KroYThreadService() override;

    // Starts n workers (n < 1: twice the processor count). Class 0 may run n - 1 jobs at once
    // (at least 1), class 1 as many as there are processors. 0; -1 when already started, when the
    // workers cannot be allocated or when not one could be started.
    int16_t Start(int nWorkers) override;
    // Cancels every queued job and waits for the running ones and every worker. -1 when not
    // started.
    int16_t End() override;
    // 0; -1 when the pool is not running, the container is empty, the class is not 0 to 3, the
    // interval does not fit the class (idle jobs need 0 or more, others exactly -1) or the job is
    // already queued or running.
    int16_t InsertJob(KroZObjContainer<KroZThreadServiceJob> job, _JOB_CLASS_ID jobClass, int nPriority,
                      long long nInterval) override;
    // Removes and cancels a queued job: 0; -1 when not queued (also when a worker already took it).
    int16_t DeleteJob(KroZObjContainer<KroZThreadServiceJob> job) override;
    void DeleteJobAll() override;
    // Queues a new plain job running function(pointer, value); *pOut (when given) then shares it.
    int16_t InsertJobVoid(KroZObjContainer<KroZThreadServiceJob>* pOut, KroZThreadServiceJob::JobFunc pFunc,
                          void* pointer, int value, _JOB_CLASS_ID jobClass, int nPriority,
                          long long nInterval) override;
    int GetRunningJobCount() const override;
    // Queue entries, idle entries included.
    int GetPendingJobCount() const override;
    // Limits of classes 1 to 3 (at least 1); class 0 follows the worker count. 0 or -1.
    int16_t SetJobMaxCount(_JOB_CLASS_ID jobClass, int nMax) override;

    // The worker loop.
    virtual void Run(KroZThreadBase* pWorker);
    // Runs one job on the calling worker, which took its job run lock under the queue lock.
    void RunThreadServiceJob(KroZObjContainer<KroZThreadServiceJob>& job, KroZThreadBase* pWorker);

    int GetWorkerCount() const { return m_nWorkerCount.load(std::memory_order_acquire); }
    int GetJobMaxCount(_JOB_CLASS_ID jobClass) const;
    // The clock of the idle intervals; set before Start. Null restores the monotonic clock.
    void SetClock(ClockFunc pClock);
    // Given to each worker at Start when not empty.
    void SetThreadName(const KroZString& name) { m_ThreadName = name; }

    // Developer self-tests on a pool of their own; they print to standard output.
    static int16_t TestCode();
    // Its jobs run until ms_bStopTestFunc2 is set, so it returns only after that.
    static int16_t TestCode2();
    static int16_t TestCode3();
    static int16_t TestCode4();
    // Their job functions: TestFunc adds magic x (1 + ... + 9999) to *pSum and returns magic;
    // TestFunc2 times processor yields and prints their mean each second until stopped;
    // TestFunc3 returns 0.
    static int16_t TestFunc(long long* pSum, int nMagic);
    static int16_t TestFunc2(void* pUnused, int nUnused);
    static int16_t TestFunc3(void* pUnused, int nUnused);
    static std::atomic<bool> ms_bStopTestFunc2;

    // The process's pool, the same object as KroZThreadService::m_sptheKroZThreadService.
    static KroZObjContainer<KroYThreadService> m_sptheKroYThreadService;

private:
    // The entry a worker should run next, or null; the caller holds the queue lock.
    Job* ChooseEntry() const;
    // The first idle entry that is due, or null; the caller holds the queue lock.
    Job* ChooseIdleEntry(long long& nNow) const;
    bool IsIdleRunAllowed() const;
    // Takes the entry out of the queue and cancels its job; the caller holds the queue lock.
    void CancelEntry(Job* pEntry);
    void RecycleEntry(Job* pEntry);
    Job* TakeSpareEntry();
    void WaitForNews();

    KroZBuffer<WorkerThread> m_Workers;
    std::atomic<int> m_nWorkerCount;
    KroZListPtr<Job> m_Queue;               // guarded by m_QueueLock
    KroZListPtrMT<Job> m_FreeList;          // spare entries; its own lock
    KroZSemaphoreX m_WakeLock;
    mutable KroZSemaphoreX m_QueueLock;
    int m_nRunningTotal;                    // guarded by m_QueueLock
    std::atomic<bool> m_bStop;              // decided under m_QueueLock, read by workers freely
    int m_nRunningCount[kJobClassCount];    // guarded by m_QueueLock
    int m_nRunningMax[kJobClassCount];      // guarded by m_QueueLock
    KroZString m_ThreadName;
    ClockFunc m_pClock;
};
