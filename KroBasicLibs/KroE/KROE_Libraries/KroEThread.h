#pragma once
// The threading base of image-server stages that compute each output line in several parts.
// Part 0 runs on the thread that pulls the line, part 1 on the stage's own one-shot thread and
// parts 2 and up as jobs of the engine's worker pool. A waiter that finds part 1 or a job not yet
// started runs it itself, so trigger and wait never sleep on work nobody has begun.
//
// Calling order of a stage: configure (SetThreadDivAlgolithm, then SetUseThreadNum); at open
// OpenFilteringThread; per line TriggerFilteringThread, then (on 0 or 1) part 0 on the calling
// thread, then WaitFilteringThreadDone; at close CloseFilteringThread. A status of 1 from these
// operations means the stage runs single-threaded: no failure.
//
// The division state (total, boundaries, cursors) belongs to the line last triggered; it is
// written before the one-shot trigger and the job inserts, whose locks publish it.

#include <atomic>
#include <cstdint>

#include "KroYOneShotThread.h"
#include "KroZObjContainer.h"
#include "KroZThreadService.h"
#include "KroZThreadServiceJob.h"
#include "TimeOfDay.h"

class KroEThread : private KroYOneShotThread {
public:
    enum _MULTI_THREAD_DIV_ALGOLITHM : int32_t {
        MTDA_ODD_EVEN = 0,     // part i of n takes units i, i + n, i + 2n, ...
        MTDA_LEFT_RIGHT = 1,   // part 0 walks up from the left, part 1 down from the right
        MTDA_SIMPLE = 2,       // part i takes units boundary[i] .. boundary[i + 1] - 1
        MTDA_PML = 10,         // divided like MTDA_SIMPLE; stage bases with multi-line jobs run their own
    };
    static constexpr int kMaxThreadNum = 8;
    // Part 1 of "LEFT_RIGHT" stops this many units short of part 0.
    static constexpr int kLeftRightMargin = 32;
    // Part 0 yields this often for part 1 to settle their border before it sleeps between looks.
    static constexpr int kYieldRounds = 64;

    // Kept only while m_bHist is on; microseconds.
    struct History {
        int64_t nTriggerToWait = 0;     // summed time from trigger to the start of the wait
        int64_t nPart1Run = 0;          // summed run time of part 1
        int64_t nPart1Latency = 0;      // summed time from trigger to the start of part 1
        int64_t nWait = 0;              // summed time spent in the wait
        int32_t nWaitCount = 0;
    };

    KroEThread();
    // Ends the one-shot thread (when the stage ran several parts) and releases the jobs.
    ~KroEThread() override;

    // Starts the one-shot thread; 1 when the count is 1 or the start failed (count then 1).
    virtual int16_t CreateFilteringThread();
    // The stage's work for one part of the current line.
    virtual int16_t FilteringThread(int nPart) = 0;
    // Prepares thread and jobs when the stage opens; 1 when the count is 1 or the start failed.
    virtual int16_t OpenFilteringThread();
    // With the kill-on-close flag the one-shot thread ends; otherwise it lives for the next open.
    virtual int16_t CloseFilteringThread();
    // Divides a line of nUnits units and starts parts 1 and up. 0; 1 single-threaded; or the
    // failure of the one-shot trigger.
    virtual int16_t TriggerFilteringThread(int nUnits);
    // Waits for parts 1 and up (running still queued ones here): part 1's status unless a later
    // part failed, then the last failing part's status; 1 single-threaded.
    virtual int16_t WaitFilteringThreadDone();
    virtual int16_t RequestFilteringThreadDie();
    virtual int16_t KillFilteringThread();
    virtual int16_t SetThreadKillOnClose(uint8_t bKill);
    // How many parts the stage can run; at least 1.
    virtual int GetMaxThreadAbility();
    // Sets the count: 1 for n < 1, else n capped by the ability and by 2 (8 with a pool, except
    // "LEFT_RIGHT"). Writes it through pnUsed when given; 0.
    virtual int16_t SetUseThreadNum(int n, int* pnUsed);
    virtual int GetUseThreadNum();
    // "LEFT_RIGHT" lowers a count above 2 to 2; 0.
    virtual int16_t SetThreadDivAlgolithm(_MULTI_THREAD_DIV_ALGOLITHM method);
    virtual _MULTI_THREAD_DIV_ALGOLITHM GetThreadDivAlgolithm();

    // The method's text, or null.
    static const char* GetMTDAString(_MULTI_THREAD_DIV_ALGOLITHM method);
    // The pool-job body: part nPart of the stage pStage.
    static int16_t OneShotFunc2(void* pStage, int nPart);

    int GetUnitTotal() const { return m_nUnitTotal; }
    // Boundary i of the line last triggered, 0 <= i <= count.
    int GetPartBoundary(int i) const { return m_nBoundary[i]; }

    // Calls unitFunc(unit) for every unit of part nPart of the line last triggered, by the
    // division method, and stops at the first non-zero status, which it returns. For
    // "LEFT_RIGHT" the two parts claim units through the cursors, so every unit is taken by
    // exactly one part even when one part is delayed arbitrarily.
    template <class UnitFunc>
    int16_t ForEachUnitOfPart(int nPart, UnitFunc&& unitFunc);

    History GetHistory() const { return m_History; }
    // Switches the timing statistics on for every stage; nothing in the engine sets it.
    static std::atomic<uint8_t> m_bHist;
    // The engine facade's priority for part-1 runs. Until the facade registers its setting, the
    // level is 0 (none), the facade's initial value.
    using PriorityProvider = int (*)();
    static void SetThreadPriorityProvider(PriorityProvider pProvider);

private:
    int16_t OneShotFunc() override;
    int16_t RunStrayPart(int nPart, int16_t status);
    int16_t WaitPoolPart(int nPart, int16_t status);
    template <class UnitFunc>
    int16_t WalkLeft(UnitFunc& unitFunc);
    template <class UnitFunc>
    int16_t WalkRight(UnitFunc& unitFunc);
    static int PartOneThreadPriority();

    int m_nThreadNum;
    _MULTI_THREAD_DIV_ALGOLITHM m_Method;
    int m_nUnitTotal;
    int m_nBoundary[kMaxThreadNum + 1];
    uint8_t m_bKillOnClose;
    KroZObjContainer<KroZThreadServiceJob> m_Jobs[kMaxThreadNum];
    bool m_bJobQueued[kMaxThreadNum];               // queued at the last trigger
    KroZObjContainer<KroZThreadService> m_Pool;     // the pool of the last trigger
    History m_History;                              // owner thread, and part 1 before done
    TimeOfDay m_nTriggerTime;
    TimeOfDay m_nWaitStart;
    TimeOfDay m_nPart1Start;                        // written by whichever thread runs part 1
    TimeOfDay m_nPart1End;

    // "LEFT_RIGHT": units below the left cursor are part 0's; units at or above the right cursor
    // are claimed by part 1. Each part claims before it looks at the other's cursor.
    alignas(64) std::atomic<int> m_nLeftCursor;
    alignas(64) std::atomic<int> m_nRightCursor;
    std::atomic<bool> m_bRightDone;

    static std::atomic<PriorityProvider> ms_pPriorityProvider;
};

template <class UnitFunc>
int16_t KroEThread::ForEachUnitOfPart(int nPart, UnitFunc&& unitFunc)
{
    const int nCount = m_nThreadNum;
    if (nPart < 0 || nPart >= nCount)
        return KROZ_OK;
    if (m_Method == MTDA_LEFT_RIGHT) {
        if (nPart == 0)
            return WalkLeft(unitFunc);
        return nPart == 1 ? WalkRight(unitFunc) : int16_t{KROZ_OK};
    }
    if (m_Method == MTDA_ODD_EVEN) {
        for (int unit = nPart; unit < m_nUnitTotal; unit += nCount) {
            const int16_t status = unitFunc(unit);
            if (status != KROZ_OK)
                return status;
        }
        return KROZ_OK;
    }
    for (int unit = m_nBoundary[nPart]; unit < m_nBoundary[nPart + 1]; ++unit) {
        const int16_t status = unitFunc(unit);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

template <class UnitFunc>
int16_t KroEThread::WalkLeft(UnitFunc& unitFunc)
{
    for (int unit = 0; unit < m_nUnitTotal; ++unit) {
        m_nLeftCursor.store(unit + 1);
        if (unit >= m_nRightCursor.load()) {
            // Part 1 has claimed this unit and is about to see our cursor: it either keeps the
            // unit or backs off within one unit of work. Its final cursor settles the border.
            // A few yields cover that; a part 1 that lost its processor is waited for asleep.
            for (int nRound = 0; !m_bRightDone.load(std::memory_order_acquire); ++nRound)
                SleepStatic(nRound < kYieldRounds ? 0 : 1);
            const int nRightEnd = m_nRightCursor.load();
            for (; unit < nRightEnd; ++unit) {
                const int16_t status = unitFunc(unit);
                if (status != KROZ_OK)
                    return status;
            }
            return KROZ_OK;
        }
        const int16_t status = unitFunc(unit);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

template <class UnitFunc>
int16_t KroEThread::WalkRight(UnitFunc& unitFunc)
{
    int16_t status = KROZ_OK;
    for (int unit = m_nUnitTotal - 1; unit >= 0; --unit) {
        m_nRightCursor.store(unit);
        if (unit < m_nLeftCursor.load() + kLeftRightMargin) {
            m_nRightCursor.store(unit + 1);
            break;
        }
        status = unitFunc(unit);
        if (status != KROZ_OK)
            break;
    }
    m_bRightDone.store(true, std::memory_order_release);
    return status;
}
