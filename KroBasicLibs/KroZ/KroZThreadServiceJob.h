#pragma once
// One job of the worker pool. The plain job runs function(pointer, value); subclasses override
// RunInternal and keep their own data.
//
// Two locks follow a job through the pool. The done lock is held from the moment the job is
// queued until its run (or its cancellation) is over: taken by the inserting thread, released by
// the worker or the cancelling thread; a waiter acquires and releases it. The job run lock is held
// by the worker while RunInternal runs, so a cancel can wait for a run in progress.
//
// The listed flag is set when the job is queued and stays set after a run; a cancel clears it.
// So after the done lock is free: listed means the job ran and its result is readable, not listed
// means it was cancelled (or never queued).

#include <atomic>
#include <cstdint>

#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"
#include "KroZString.h"

class KroYThreadService;

class KroZThreadServiceJob : public KroZObjContents {
public:
    using JobFunc = int16_t (*)(void* pointer, int value);

    KroZThreadServiceJob();
    // Waits without limit for the job to finish before it goes.
    ~KroZThreadServiceJob() override;

    // Takes the done lock without waiting and sets the listed flag. False when the done lock is
    // held (the job is queued or running): a job is queued at most once at a time.
    virtual bool InsertJobList();
    // Waits for a run in progress, clears the listed flag and releases the done lock.
    virtual void DeleteJobList();
    // The job's work; the plain job returns function(pointer, value), or -1 without a function.
    virtual int16_t RunInternal();

    // Waits for the job to finish: -1 without limit, 0 only tests, n up to n ms. 0 when it has
    // run (its result is readable); -1 when it was never queued or was cancelled;
    // KROZ_ERR_THREAD_TIMEOUT (-11011) when the done lock was not obtained in time.
    int16_t WaitSubThreadExit(int ms);

    void SetFunction(JobFunc pFunc, void* pointer, int value);
    int16_t GetResult() const { return m_nResult.load(std::memory_order_acquire); }
    bool IsListed() const { return m_bListed.load(std::memory_order_acquire); }
    void SetName(const KroZString& name) { m_Name = name; }
    KroZString GetName() const { return KroZString(m_Name); }

private:
    friend class KroYThreadService;

    // A pool worker takes the job run lock while the job is still in the queue's hands, so a
    // cancel either finds the job not yet taken or waits for its run.
    void LockForRun();
    // Then, with the queue let go: RunInternal, result stored, done lock and job run lock
    // released. An exception from the job becomes the result -1, so waiters are always released.
    void RunLocked();

    JobFunc m_pFunc;
    void* m_pPointer;
    int m_nValue;
    KroZString m_Name;
    KroZSemaphoreX m_DoneLock;
    std::atomic<int16_t> m_nResult;
    std::atomic<bool> m_bListed;
    KroZSemaphoreX m_JobRunLock;
    // In some pool's queue right now; written under that pool's queue lock.
    std::atomic<bool> m_bQueued;
};
