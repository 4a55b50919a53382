#include "KroYProgressTimerCanceller.h"

#include "TimeOfDay.h"

namespace {

int64_t NowMicroseconds()
{
    const TimeOfDay now = GetTimeOfDay();
    return now.tv_sec * 1000000 + now.tv_usec;
}

} // namespace

KroYProgressTimerCanceller::KroYProgressTimerCanceller()
    : m_StartTime(0), m_nTimeout(0), m_bRunning(false), m_bTimedOut(false)
{
}

KroYProgressTimerCanceller::KroYProgressTimerCanceller(int64_t nTimeoutMicroseconds)
    : KroYProgressTimerCanceller()
{
    Start(nTimeoutMicroseconds);
}

void KroYProgressTimerCanceller::Start(int64_t nTimeoutMicroseconds)
{
    m_bRunning.store(false, std::memory_order_relaxed);
    m_bTimedOut.store(false, std::memory_order_relaxed);
    m_nTimeout.store(nTimeoutMicroseconds, std::memory_order_relaxed);
    m_StartTime.store(NowMicroseconds(), std::memory_order_relaxed);
    m_bRunning.store(true, std::memory_order_release);
}

int KroYProgressTimerCanceller::GetObjectType() const
{
    return 10;
}

bool KroYProgressTimerCanceller::IsCancel()
{
    if (m_bTimedOut.load(std::memory_order_acquire))
        return true;
    if (!m_bRunning.load(std::memory_order_acquire))
        return false;
    const int64_t timeout = m_nTimeout.load(std::memory_order_relaxed);
    if (timeout > 0 && NowMicroseconds() - m_StartTime.load(std::memory_order_relaxed) < timeout)
        return false;
    m_bTimedOut.store(true, std::memory_order_release);
    return true;
}

bool KroYProgressTimerCanceller::IsMultiThreadSafety() const
{
    return true;
}
