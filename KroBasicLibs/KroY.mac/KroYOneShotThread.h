#pragma once
// A worker thread created once and handed one job at a time by its owner: the owner triggers the
// job, the thread runs it while the owner does other work, and the owner waits for it. The job is
// the derived class's OneShotFunc, so the derived class is both the thread and the job.
//
// Two engine locks serve as two-state signals. The trigger lock is held while no job is pending;
// the owner releases it to hand a job over and the thread acquires it to take the job. The done
// lock is held while a job is pending or running; the thread releases it when the job is done and
// the owner acquires it to wait. A waiter that arrives before the thread has taken the job takes
// the trigger lock back and runs the job itself instead of sleeping until the thread has done it.
//
// One owner thread triggers and waits; the job must be safe to run on either thread.

#include <atomic>
#include <cstdint>

#include "KroYThreadBase.h"

class KroYOneShotThread : public KroYThreadBase {
public:
    KroYOneShotThread();
    // Ends a living thread first and returns only once it has ended.
    ~KroYOneShotThread() override;

    // The worker loop.
    void Run() override;
    // The job; reports failure only through its status.
    virtual int16_t OneShotFunc() = 0;

    // -1 when the thread is alive; otherwise 0 (once the thread waits for its first job) or the
    // failure of the thread start, KROZ_ERR_THREAD_CREATE also when the run ended before its loop
    // (a BeforeRun that threw).
    int16_t CreateOneShotThread();
    // -1 when the thread is not alive or a job is already triggered; else 0.
    int16_t TriggerOneShotThread();
    // The triggered job's status once it is done (run here when the thread had not taken it);
    // without a triggered job the last status at once.
    int16_t WaitOneShotThreadDone();
    // Asks the thread to end without waiting; -1 when not alive, else 0.
    int16_t RequestOneShotThreadDie();
    // Asks the thread to end and waits until it has; -1 when not alive, else 0. A running job is
    // finished first; a triggered job the thread has not taken is not run.
    int16_t KillOneShotThread();

    // Releases a creation still waiting for the loop. An override must call this one.
    void AfterRun() override;

    // Processor hint applied by the thread; set before creation. -1 none.
    void SetRequestedIdealProcessor(int processor) { m_nRequestedIdealProcessor.store(processor, std::memory_order_relaxed); }
    bool IsOneShotThreadAlive() const;

private:
    int16_t RunJob();
    int16_t AskToEnd();

    uint8_t m_bTriggered;                          // owner only
    std::atomic<int> m_nRequestedIdealProcessor;
    int m_nCurrentIdealProcessor;                  // the thread only
    KroZSemaphoreX m_TriggerLock;
    KroZSemaphoreX m_DoneLock;
    std::atomic<int16_t> m_nJobResult;
    std::atomic<uint8_t> m_bKillRequest;
    enum LoopState : int { LOOP_PENDING = 0, LOOP_ENTERED = 1, LOOP_NEVER_ENTERED = 2 };
    // Set by the thread once it is inside its loop, or once its run has ended without reaching
    // it: creation waits for either, so that the virtual calls that start a run are over before
    // the owner may destroy the derived parts, and a run that failed early cannot leave it
    // waiting for ever.
    std::atomic<int> m_nLoopState;
};
