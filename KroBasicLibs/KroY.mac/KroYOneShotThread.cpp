#include "KroYOneShotThread.h"

namespace {
const char kSourcePath[] = "KroBasicLibs/KroY.mac/KroYOneShotThread";
}

KroYOneShotThread::KroYOneShotThread()
    : m_bTriggered(0),
      m_nRequestedIdealProcessor(-1),
      m_nCurrentIdealProcessor(-1),
      m_nJobResult(0),
      m_bKillRequest(0),
      m_nLoopState(LOOP_PENDING)
{
    m_TriggerLock.SetNoSpinWhenLockFast();
    m_DoneLock.SetNoSpinWhenLockFast();
}

KroYOneShotThread::~KroYOneShotThread()
{
    if (IsOneShotThreadAlive())
        KillOneShotThread();
    WaitSubThreadExit(-1);
}

bool KroYOneShotThread::IsOneShotThreadAlive() const
{
    const int32_t state = GetThreadState();
    return state == THREAD_STATE_CREATED || state == THREAD_STATE_RUNNING;
}

int16_t KroYOneShotThread::CreateOneShotThread()
{
    if (IsOneShotThreadAlive())
        return -1;
    m_bKillRequest.store(0, std::memory_order_relaxed);
    // Whatever an earlier run left them in, both locks end up held by the owner.
    m_TriggerLock.Unlock();
    m_TriggerLock.Lock(__LINE__, kSourcePath);
    m_DoneLock.Unlock();
    m_DoneLock.Lock(__LINE__, kSourcePath);
    m_nLoopState.store(LOOP_PENDING, std::memory_order_relaxed);
    const int16_t status = CreateThread(0);
    if (status != KROZ_OK)
        return status;
    m_nLoopState.wait(LOOP_PENDING, std::memory_order_acquire);
    if (m_nLoopState.load(std::memory_order_acquire) == LOOP_NEVER_ENTERED) {
        WaitSubThreadExit(-1);
        return KROZ_ERR_THREAD_CREATE;
    }
    m_bTriggered = 0;
    return KROZ_OK;
}

int16_t KroYOneShotThread::RunJob()
{
    int16_t result;
    try {
        result = OneShotFunc();
    } catch (...) {
        // An escaping job would end the thread with the done lock held and the waiter stuck.
        result = -1;
    }
    m_nJobResult.store(result, std::memory_order_release);
    return result;
}

void KroYOneShotThread::Run()
{
    m_nCurrentIdealProcessor = GetThreadIdealProcessorStatic();
    m_nLoopState.store(LOOP_ENTERED, std::memory_order_release);
    m_nLoopState.notify_all();
    for (;;) {
        const int requested = m_nRequestedIdealProcessor.load(std::memory_order_relaxed);
        if (requested >= 0 && requested != m_nCurrentIdealProcessor) {
            SetThreadIdealProcessorStatic(requested);
            m_nCurrentIdealProcessor = requested;
        }
        m_TriggerLock.Lock(__LINE__, kSourcePath);
        if (m_bKillRequest.load(std::memory_order_acquire))
            break;
        RunJob();
        m_DoneLock.Unlock();
    }
    // No waiter may be left blocked on a job that will never run.
    m_DoneLock.Unlock();
}

void KroYOneShotThread::AfterRun()
{
    int pending = LOOP_PENDING;
    if (m_nLoopState.compare_exchange_strong(pending, LOOP_NEVER_ENTERED, std::memory_order_acq_rel))
        m_nLoopState.notify_all();
    KroYThreadBase::AfterRun();
}

int16_t KroYOneShotThread::TriggerOneShotThread()
{
    if (!IsOneShotThreadAlive() || m_bTriggered)
        return -1;
    m_bTriggered = 1;
    m_TriggerLock.Unlock();
    return KROZ_OK;
}

int16_t KroYOneShotThread::WaitOneShotThreadDone()
{
    if (!m_bTriggered)
        return m_nJobResult.load(std::memory_order_acquire);
    if (m_TriggerLock.LockNoWait(__LINE__, kSourcePath))
        RunJob();  // the thread had not taken it: the hand-off is back in its idle state
    else
        m_DoneLock.Lock(__LINE__, kSourcePath);
    m_bTriggered = 0;
    return m_nJobResult.load(std::memory_order_acquire);
}

int16_t KroYOneShotThread::AskToEnd()
{
    if (!IsOneShotThreadAlive())
        return -1;
    m_bKillRequest.store(1, std::memory_order_release);
    m_TriggerLock.Unlock();
    return KROZ_OK;
}

int16_t KroYOneShotThread::RequestOneShotThreadDie()
{
    return AskToEnd();
}

int16_t KroYOneShotThread::KillOneShotThread()
{
    const int16_t status = AskToEnd();
    if (status == KROZ_OK)
        WaitSubThreadExit(-1);
    return status;
}
