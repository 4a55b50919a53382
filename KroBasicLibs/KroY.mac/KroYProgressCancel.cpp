#include "KroYProgressCancel.h"

#include "KroZProgress.h"

bool KroYProgressCancel::CheckCancel()
{
    if (m_pProgress == nullptr)
        return false;
    if (m_nIntervalMicroseconds == 0) {
        const bool bCancel = m_pProgress->IsCancel();
        if (bCancel)
            m_bCancelled = 1;
        return bCancel;
    }
    const TimeOfDay now = GetTimeOfDay();
    // The zero time means never asked; the clock counts from boot, so it may not be an
    // interval behind yet. A reading before the last query counts as a whole interval elapsed.
    const bool bNeverAsked = m_LastQuery.tv_sec == 0 && m_LastQuery.tv_usec == 0;
    const int64_t elapsed = MicrosecondsBetween(m_LastQuery, now);
    if (!bNeverAsked && elapsed >= 0 && elapsed < m_nIntervalMicroseconds)
        return false;
    const bool bCancel = m_pProgress->IsCancel();
    if (bCancel)
        m_bCancelled = 1;
    m_LastQuery = now;
    return bCancel;
}
