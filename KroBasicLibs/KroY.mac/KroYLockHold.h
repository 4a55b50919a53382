#pragma once
// Holds an engine lock for the life of a scope, so that every way out releases it. The
// exclusive form is re-entrant for its holder.

#include "KroZSemaphoreX.h"

class KroYLockHold {
public:
    KroYLockHold(KroZSemaphoreX& lock, int line, const char* file, bool exclusive = false)
        : m_Lock(lock), m_bExclusive(exclusive)
    {
        if (m_bExclusive)
            m_Lock.LockExclusive(line, file);
        else
            m_Lock.Lock(line, file);
    }
    ~KroYLockHold()
    {
        if (m_bExclusive)
            m_Lock.UnlockExclusive();
        else
            m_Lock.Unlock();
    }
    KroYLockHold(const KroYLockHold&) = delete;
    KroYLockHold& operator=(const KroYLockHold&) = delete;

private:
    KroZSemaphoreX& m_Lock;
    const bool m_bExclusive;
};
