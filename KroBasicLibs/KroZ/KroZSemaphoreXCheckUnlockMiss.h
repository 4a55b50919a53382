#pragma once
// Checks that a thread holds none of the locks of a diagnostic ring where it should hold none,
// or that what it holds has not changed since the last check. Findings are reported as quiet
// assertions; the thread always carries on.

#include "KroZSemaphoreX.h"

#include <cstdint>

class KroZSemaphoreXCheckUnlockMiss {
public:
    // A negative count switches the comparison of the next Check off.
    explicit KroZSemaphoreXCheckUnlockMiss(int32_t nLockedCnt = 0, int32_t nLockedExTotalCnt = 0)
        : m_nLockedCnt(nLockedCnt), m_nLockedExTotalCnt(nLockedExTotalCnt)
    {
    }

    // Reports every ring member the caller still holds.
    void Check0(_LIST_KIND kind, const char* pText, int32_t val0, int32_t val1);
    // Reports when the caller's held members or their hold counts changed since the last Check,
    // then stores the current ones.
    void Check(_LIST_KIND kind, const char* pText, int32_t val0, int32_t val1);

    int32_t GetLockedCnt() const { return m_nLockedCnt; }
    int32_t GetLockedExTotalCnt() const { return m_nLockedExTotalCnt; }

    // Set once at engine start (the checks run only when enabled); not changed while threads run.
    static bool m_bCheckEnable;
    // Also stop in an attached debugger after each report.
    static bool m_bStopIfError;

private:
    int32_t m_nLockedCnt;
    int32_t m_nLockedExTotalCnt;
};
