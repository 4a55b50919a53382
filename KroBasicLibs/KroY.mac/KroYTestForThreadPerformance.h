#pragma once
// The test thread of KroYThreadBase::DebugPerformanceAnalize, a developer measurement of lock
// hand-over and timer cost while more and more busy threads compete for the processors.
// Without wait mode its run only spins until stopped (a busy competitor); in wait mode each pass
// takes the hand-over lock and keeps it, so each release by another thread lets it pass once.

#include <atomic>

#include "KroYThreadBase.h"
#include "TimeOfDay.h"

class KroYTestForThreadPerformance : public KroYThreadBase {
public:
    KroYTestForThreadPerformance();
    ~KroYTestForThreadPerformance() override;

    void Run() override;
    // Microseconds between two consecutive readings of the clock; the argument is not used.
    virtual long CheckSpeed(int nUnused);

    TimeOfDay m_StartTime;
    KroZSemaphoreX m_HandOverLock;
    std::atomic<bool> m_bStop;
    std::atomic<bool> m_bWaitMode;
};
