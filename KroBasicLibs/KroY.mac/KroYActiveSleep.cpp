#include "KroYActiveSleep.h"

#include "KroZThreadBase.h"

namespace {

constexpr long long kCoveredTimeLimit = 10000000;  // restart after 10 s of covered time
constexpr int kMaxCallInterval = 100;

int ThreadSleep(int ms)
{
    return KroZThreadBase::SleepStatic(ms);
}

} // namespace

KroYActiveSleep::KroYActiveSleep()
    : m_nLoad(100),
      m_nOccupyTime(50000),
      m_nGapLimit(100000),
      m_nSleepCap(5000),
      m_LastStep{0, 0},
      m_LastSleepEnd{0, 0},
      m_nCallInterval(1),
      m_nCallCount(0),
      m_nElapsedTotal(0),
      m_nSleepTotal(0),
      m_pClock(GetTimeOfDay),
      m_pSleep(ThreadSleep)
{
}

void KroYActiveSleep::SetClock(ClockFunc pClock, SleepFunc pSleep)
{
    m_pClock = pClock != nullptr ? pClock : GetTimeOfDay;
    m_pSleep = pSleep != nullptr ? pSleep : ThreadSleep;
}

void KroYActiveSleep::OnProgressCall() const
{
    if (++m_nCallCount < m_nCallInterval)
        return;
    m_nCallCount = 0;
    ActiveSleepInternal();
}

void KroYActiveSleep::ActiveSleepInternal() const
{
    const TimeOfDay now = m_pClock();
    if (!IsRecorded(m_LastStep)) {
        m_LastStep = now;
        return;
    }
    long long nElapsed = MicrosecondsBetween(m_LastStep, now);

    if (nElapsed >= m_nGapLimit || m_nElapsedTotal > kCoveredTimeLimit) {
        m_nCallInterval = 1;
        m_nSleepTotal = 0;
        m_nElapsedTotal = 0;
        // A pause is no work: counting it as covered time would make the next steps sleep off
        // a share of a stretch in which the thread did not run at all.
        nElapsed = 0;
    } else {
        const int nOwed = static_cast<int>(static_cast<long long>(100 - m_nLoad) * m_nElapsedTotal / 100) -
                          static_cast<int>(m_nSleepTotal);
        if (nElapsed > 0) {
            const long long nInterval = static_cast<long long>(m_nCallInterval) * m_nOccupyTime / nElapsed / 2;
            m_nCallInterval = nInterval <= 0 ? 1 : (nInterval > kMaxCallInterval ? kMaxCallInterval : static_cast<int>(nInterval));
        } else {
            m_nCallInterval = kMaxCallInterval;
        }
        if (nOwed > 0) {
            Sleep((nOwed < m_nSleepCap ? nOwed : m_nSleepCap) / 1000, now, nElapsed);
            return;
        }
    }
    // Nothing owed: give up the processor once per occupy time all the same.
    if (IsRecorded(m_LastSleepEnd) && MicrosecondsBetween(m_LastSleepEnd, now) < m_nOccupyTime) {
        m_LastStep = now;
        return;
    }
    Sleep(0, now, nElapsed);
}

void KroYActiveSleep::Sleep(int ms, const TimeOfDay& now, long long nElapsed) const
{
    m_pSleep(ms);
    m_LastSleepEnd = m_pClock();
    m_nSleepTotal += MicrosecondsBetween(now, m_LastSleepEnd);
    m_nElapsedTotal += nElapsed;
    // Recorded before the sleep's end: the next step's elapsed time includes this sleep.
    m_LastStep = now;
}
