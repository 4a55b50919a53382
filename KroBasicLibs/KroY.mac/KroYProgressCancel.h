#pragma once
// Rate-limits cancel queries inside tight loops: asking a progress object can be costly
// (a derived one may poll the user interface), so a loop asks at most once per interval, or
// once every limit / step iterations when counting instead of timing.

#include <cstdint>

#include "TimeOfDay.h"

class KroZProgress;

class KroYProgressCancel {
public:
    explicit KroYProgressCancel(KroZProgress* pProgress = nullptr, uint32_t nIntervalMicroseconds = 0)
        : m_pProgress(pProgress), m_bCancelled(0), m_nIntervalMicroseconds(nIntervalMicroseconds),
          m_nCounter(1), m_nLimit(1), m_nStep(1), m_LastQuery{0, 0}
    {
    }

    // Asks the progress object, at most once per interval when one is set; records a cancel.
    bool CheckCancel();

    // The test loops make before calling CheckCancel: a recorded cancel answers at once; when
    // counting, the progress object is asked only each time the counter reaches the limit.
    bool IsCancelled()
    {
        if (m_bCancelled)
            return true;
        if (m_nIntervalMicroseconds != 0)
            return CheckCancel();
        m_nCounter += m_nStep;
        if (m_nCounter < m_nLimit)
            return false;
        m_nCounter = 0;
        return CheckCancel();
    }

    KroZProgress* m_pProgress;         // may be null: never cancelled
    uint8_t m_bCancelled;
    uint32_t m_nIntervalMicroseconds;  // 0: count instead of timing
    int32_t m_nCounter;
    int32_t m_nLimit;
    int32_t m_nStep;
    TimeOfDay m_LastQuery;
};
