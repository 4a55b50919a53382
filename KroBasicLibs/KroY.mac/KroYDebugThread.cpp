#include "KroYDebugThread.h"

#include <cstdio>
#include <cstdlib>

#include "KroYDebugLog.h"
#include "KroYLockHold.h"
#include "KroZDebug.h"
#include "KroZNoThrowAlloc.h"
#include "KroZThreadBase.h"

std::unique_ptr<KroYDebugThread> KroYDebugThread::m_sptheKroYDebugThread;
KroZSemaphoreX KroYDebugThread::ms_HolderLock;

namespace {

// Virtual key codes of the chord.
enum : int {
    VK_LBUTTON = 1,
    VK_RBUTTON = 2,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
};

constexpr int kChordPasses = 166;    // about 2.5 s of holding everything
constexpr int kReleasePasses = 66;   // then about 1 s of the right button alone
constexpr int kPassRestMilliseconds = 14;
constexpr int64_t kReportIntervalMicroseconds = 1000000;

void EndProgram(const char* cause)
{
    std::fprintf(stderr, "Lumivane: diagnostic stop: %s\n", cause);
    std::fflush(stderr);
    KroZDebug::TraceFlush();
    // Other threads may still be running: no static destructors.
    std::quick_exit(3);
}

std::atomic<KroYDebugThread::StopHandler> g_StopHandler{EndProgram};

bool IsDown(int16_t state)
{
    return (state & 0x8000) != 0;
}

} // namespace

// ---- Watchdog timer ----

KroYDebugWatchDogTimer::KroYDebugWatchDogTimer()
{
    // Held until Enable or Disable releases it, so that a check restarts the clock only then.
    m_RestartSignal.Lock(__LINE__, __FILE__);
}

KroYDebugWatchDogTimer::~KroYDebugWatchDogTimer()
{
    Disable();
}

void KroYDebugWatchDogTimer::DetectTimeOut(long long)
{
    KroZThreadBase::SleepStatic(0);
}

int16_t KroYDebugWatchDogTimer::Enable(int milliseconds, const char* name, const char* text, int number)
{
    m_RestartSignal.Unlock();
    {
        KroYLockHold hold(m_DataLock, __LINE__, __FILE__);
        m_nTimeOut = int64_t(milliseconds) * 1000;
        m_Name = name ? name : "";
        m_Text = text ? text : "";
        m_nNumber = number;
        m_ArmingThread = KroZThreadBase::GetCurrentThreadID();
    }
    KroYLockHold holder(KroYDebugThread::ms_HolderLock, __LINE__, __FILE__);
    if (IsArmed())
        return -1;
    KroYDebugThread* thread = KroYDebugThread::m_sptheKroYDebugThread.get();
    if (!thread)
        return -1;
    KroYLockHold list(thread->m_WatchDogLock, __LINE__, __FILE__);
    thread->m_WatchDogs.InsBottom(this);
    m_bArmed.store(1, std::memory_order_release);
    return 0;
}

int16_t KroYDebugWatchDogTimer::Disable()
{
    m_RestartSignal.Unlock();
    {
        KroYLockHold hold(m_DataLock, __LINE__, __FILE__);
        m_nTimeOut = 0;
        m_Name = KroZStringEx2();
        m_Text = KroZStringEx2();
        m_nNumber = 0;
    }
    KroYLockHold holder(KroYDebugThread::ms_HolderLock, __LINE__, __FILE__);
    if (!IsArmed())
        return -1;
    KroYDebugThread* thread = KroYDebugThread::m_sptheKroYDebugThread.get();
    if (!thread)
        return -1;
    KroYLockHold list(thread->m_WatchDogLock, __LINE__, __FILE__);
    thread->m_WatchDogs.Del(this);
    m_bArmed.store(0, std::memory_order_release);
    return 0;
}

int16_t KroYDebugWatchDogTimer::CheckTimeOut(long long* elapsedOut, unsigned char report, unsigned char assert)
{
    if (!IsArmed())
        return -1;
    const KroYHPCounter now = KroYHPCounter::Now();
    int64_t elapsed = 0;
    int16_t result = 0;
    if (m_RestartSignal.LockNoWait(__LINE__, __FILE__)) {
        KroYLockHold hold(m_DataLock, __LINE__, __FILE__);
        m_Start = now;
        m_bReported = 0;
        m_bDetected = 0;
    } else {
        KroYLockHold hold(m_DataLock, __LINE__, __FILE__);
        elapsed = now.MicrosecondsSince(m_Start);
        if (elapsed > m_nTimeOut) {
            result = 1;
            if (!m_bDetected) {
                m_bDetected = 1;
                DetectTimeOut(elapsed);
            }
            if (assert && !m_bReported) {
                KroZString message;
                message.Format("ウオッチドックタイムアウト : %s TID=0x%08x LimitTime=%dms \"%s\"+%d",
                               static_cast<const char*>(m_Name),
                               static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_ArmingThread)),
                               static_cast<int>(m_nTimeOut / 1000), static_cast<const char*>(m_Text), m_nNumber);
                KroZDebug::Assert(0, __FILE__, __LINE__, message, 1);
                m_bReported = 1;
            }
            if (report && (!m_bEverLogged || now.MicrosecondsSince(m_LastLogged) >= kReportIntervalMicroseconds)) {
                m_bEverLogged = true;
                m_LastLogged = now;
                KroZString figures;
                figures.Format("(LimitTime=%dms ElapsedTime=%dms)", static_cast<int>(m_nTimeOut / 1000),
                               static_cast<int>(elapsed / 1000));
                KroYDebugLog::m_theKroYDebugLog.AddLog2(m_Name, figures, nullptr, 0, KroYDebugLogElement::INDENT_NONE);
            }
        }
    }
    if (elapsedOut)
        *elapsedOut = elapsed;
    return result;
}

// ---- Log thread ----

KroYDebugThread::KroYDebugThread() : m_CreatingThread(KroZThreadBase::GetCurrentThreadID()) {}

KroYDebugThread::~KroYDebugThread()
{
    RequestKill();
    WaitSubThreadExit(-1);
    ReleaseTimers();
}

void KroYDebugThread::ReleaseTimers()
{
    KroYLockHold list(m_WatchDogLock, __LINE__, __FILE__);
    while (KroYDebugWatchDogTimer* timer = m_WatchDogs.DelTop())
        timer->m_bArmed.store(0, std::memory_order_release);
}

KroYDebugThread::StopHandler KroYDebugThread::SetStopHandler(StopHandler handler)
{
    return g_StopHandler.exchange(handler ? handler : EndProgram, std::memory_order_acq_rel);
}

int16_t KroYDebugThread::MakeObject()
{
    KroYLockHold holder(ms_HolderLock, __LINE__, __FILE__);
    if (m_sptheKroYDebugThread)
        return -1;
    m_sptheKroYDebugThread.reset(KroZNewNoThrow<KroYDebugThread>());
    return m_sptheKroYDebugThread ? 0 : KROZ_ERR_NO_MEMORY;
}

void KroYDebugThread::Run()
{
    KroYDebugLog& log = KroYDebugLog::m_theKroYDebugLog;
    log.AddLogInternal(GetTaskID(), "KroYDebugThread::Run()", " Entered(Logger).", __FILE__, 152,
                       KroYDebugLogElement::INDENT_LOGGER);
    SetThreadPriority(THREAD_PRIORITY_TIME_CRITICAL);
    while (!m_bKill.load(std::memory_order_acquire)) {
        if (const char* cause = Pass()) {
            g_StopHandler.load(std::memory_order_acquire)(cause);
            break;
        }
        if (m_bKill.load(std::memory_order_acquire))
            break;
        MeasureSleep();
        Sleep(kPassRestMilliseconds);
    }
    log.AddLogInternal(GetTaskID(), "KroYDebugThread::Run()", " Exit(Logger).", __FILE__, 154,
                       KroYDebugLogElement::INDENT_LEAVE);
}

const char* KroYDebugThread::Pass()
{
    const char* cause = CheckWatchDogs();
    const char* keys = PollKeys();
    return cause ? cause : keys;
}

const char* KroYDebugThread::CheckWatchDogs()
{
    if (!m_WatchDogLock.LockNoWait(__LINE__, __FILE__))
        return nullptr;
    const int critical = KroYDebugLog::GetWatchDogCriticalTimeOut();
    bool stop = false;
    for (int i = 0; i < m_WatchDogs.GetNum(); ++i) {
        long long elapsed = 0;
        if (m_WatchDogs.Get(i)->CheckTimeOut(&elapsed, 1, 1) == 1 && critical > 0 &&
            elapsed > int64_t(critical) * 1000)
            stop = true;
    }
    m_WatchDogLock.Unlock();
    return stop ? kCauseWatchDog : nullptr;
}

const char* KroYDebugThread::PollKeys()
{
    const bool control = IsDown(m_KeyState.GetAsyncKeyState(VK_CONTROL));
    const bool shift = IsDown(m_KeyState.GetAsyncKeyState(VK_SHIFT));
    const bool alt = IsDown(m_KeyState.GetAsyncKeyState(VK_MENU));
    const bool left = IsDown(m_KeyState.GetAsyncKeyState(VK_LBUTTON));
    const bool right = IsDown(m_KeyState.GetAsyncKeyState(VK_RBUTTON));
    if (control && shift && alt && left && right) {
        ++m_nChordPasses;
        m_nReleasePasses = 0;
    } else if (control && shift && alt && right && m_nChordPasses > kChordPasses) {
        if (++m_nReleasePasses > kReleasePasses)
            return kCauseKeyChord;
    } else {
        m_nChordPasses = 0;
        m_nReleasePasses = 0;
    }
    return nullptr;
}

void KroYDebugThread::MeasureSleep()
{
    const KroYHPCounter before = KroYHPCounter::Now();
    Sleep(1);
    const int64_t slept = KroYHPCounter::Now().MicrosecondsSince(before);
    if (slept <= 0)
        return;
    KroYLockHold hold(m_GranularityLock, __LINE__, __FILE__);
    ++m_nSleepSamples;
    m_nSleepTotal += slept;
}

int KroYDebugThread::GetSleepGranularity() const
{
    KroYLockHold hold(m_GranularityLock, __LINE__, __FILE__);
    if (m_nSleepSamples <= 0)
        return -1;
    return static_cast<int>((m_nSleepTotal + m_nSleepSamples / 2) / m_nSleepSamples);
}

void KroYDebugThread::ResetSleepGranularity()
{
    KroYLockHold hold(m_GranularityLock, __LINE__, __FILE__);
    m_nSleepSamples = 0;
    m_nSleepTotal = 0;
}

// ---- The log's thread controls ----

int16_t KroYDebugLog::StartDebugThread()
{
    KroYDebugThread::MakeObject();
    KroYLockHold holder(KroYDebugThread::ms_HolderLock, __LINE__, __FILE__);
    KroYDebugThread* thread = KroYDebugThread::m_sptheKroYDebugThread.get();
    if (!thread)
        return -1;
    if (thread->GetThreadState() == KroZThreadBase::THREAD_STATE_CREATED ||
        thread->GetThreadState() == KroZThreadBase::THREAD_STATE_RUNNING)
        return -1;
    return thread->CreateThread(0);
}

int16_t KroYDebugLog::EndDebugThread()
{
    std::unique_ptr<KroYDebugThread> thread;
    {
        KroYLockHold holder(KroYDebugThread::ms_HolderLock, __LINE__, __FILE__);
        thread = std::move(KroYDebugThread::m_sptheKroYDebugThread);
        if (thread)
            thread->ReleaseTimers();
    }
    if (!thread)
        return -1;
    const int32_t state = thread->GetThreadState();
    const bool running = state == KroZThreadBase::THREAD_STATE_CREATED || state == KroZThreadBase::THREAD_STATE_RUNNING;
    thread->RequestKill();
    thread->WaitSubThreadExit(-1);
    return running ? 0 : -1;
}

int KroYDebugLog::GetSleepGranularity()
{
    KroYLockHold holder(KroYDebugThread::ms_HolderLock, __LINE__, __FILE__);
    const KroYDebugThread* thread = KroYDebugThread::m_sptheKroYDebugThread.get();
    return thread ? thread->GetSleepGranularity() : -1;
}

int16_t KroYDebugLog::ResetSleepGranularity()
{
    KroYLockHold holder(KroYDebugThread::ms_HolderLock, __LINE__, __FILE__);
    KroYDebugThread* thread = KroYDebugThread::m_sptheKroYDebugThread.get();
    if (!thread)
        return -1;
    thread->ResetSleepGranularity();
    return 0;
}

void KroYDebugLog::SetWatchDogCriticalTimeOut(int milliseconds)
{
    m_theKroYDebugLog.m_nCriticalTimeOut.store(milliseconds, std::memory_order_relaxed);
}

int KroYDebugLog::GetWatchDogCriticalTimeOut()
{
    return m_theKroYDebugLog.m_nCriticalTimeOut.load(std::memory_order_relaxed);
}

void KroYDebugLog::SetTrapException(unsigned char on)
{
    m_theKroYDebugLog.m_bTrapException.store(on, std::memory_order_relaxed);
}

int KroYDebugLog::ExceptFilter(const void*)
{
    if (!m_theKroYDebugLog.m_bTrapException.load(std::memory_order_relaxed))
        return 0;
    // Taken once and never released: only the first trapped exception is handled.
    return m_theKroYDebugLog.m_ExceptionLock.LockNoWait(__LINE__, __FILE__) ? 1 : 0;
}

void KroYDebugLog::ExceptHandler() {}
