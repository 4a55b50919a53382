#pragma once
// A progress object that answers "cancel" once a time-out has passed since it was started: a
// bound on how long an operation that polls it may run (a one-pixel fetch gives up after 20 ms).
// Start it, then hand it to any number of threads: every member they touch is atomic, and the
// time-out, once reported, stays reported.

#include <atomic>
#include <cstdint>

#include "KroZProgress.h"

class KroYProgressTimerCanceller : public KroZProgress {
public:
    // Not running: answers false until started.
    KroYProgressTimerCanceller();
    // Started at once with that time-out.
    explicit KroYProgressTimerCanceller(int64_t nTimeoutMicroseconds);

    // (Re)starts the timer now with that time-out and clears a reported time-out. A time-out of
    // zero or less cancels at the first question.
    void Start(int64_t nTimeoutMicroseconds);

    int GetObjectType() const override;
    bool IsCancel() override;
    bool IsMultiThreadSafety() const override;

    bool IsRunning() const { return m_bRunning.load(std::memory_order_acquire); }
    bool IsTimedOut() const { return m_bTimedOut.load(std::memory_order_acquire); }

private:
    // Microseconds on the monotonic clock, published by m_bRunning. A separate running state
    // rather than a zero start: any clock reading, zero included, is a valid start.
    std::atomic<int64_t> m_StartTime;
    std::atomic<int64_t> m_nTimeout;  // microseconds
    std::atomic<bool> m_bRunning;
    std::atomic<bool> m_bTimedOut;
};
