#pragma once
// A lock-protected statistic with peaks and running sums, such as the engine's global byte
// counts. Its lock is the innermost of the engine: nothing else is locked while it is held, so
// a counter may be updated under any other lock.

#include "KroZSemaphoreX.h"

template <class T>
class KroZInterlockedCounter {
public:
    KroZInterlockedCounter() = default;
    KroZInterlockedCounter(const KroZInterlockedCounter&) = delete;
    KroZInterlockedCounter& operator=(const KroZInterlockedCounter&) = delete;

    // Adds the amount and counts one more live item; returns the new value.
    T Add(T amount);
    // Subtracts the amount and counts one live item less; returns the new value. Nothing clamps
    // at 0, and the peaks and sums stay as they are.
    T Sub(T amount);

    // Each read takes the lock, so it sees a whole Add or Sub.
    T GetValue();
    T GetPeakValue();
    T GetLiveCount();
    T GetPeakLiveCount();
    T GetLiveCountSum();
    T GetAddCount();

private:
    T Read(const T& field);

    KroZSemaphoreX m_sem;  // guards every field below
    T m_Value = 0;
    T m_PeakValue = 0;
    T m_LiveCount = 0;
    T m_PeakLiveCount = 0;
    T m_LiveCountSum = 0;  // live count after each Add, summed
    T m_AddCount = 0;
};

extern template class KroZInterlockedCounter<long long>;
