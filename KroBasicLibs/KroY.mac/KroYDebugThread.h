#pragma once
// The debug log's companion thread and the watchdog timers it checks. About every 15 ms the
// thread checks the armed watchdog timers, watches for the key and mouse chord that asks for a
// diagnostic stop, and measures how long a 1 ms sleep really takes. The application never starts
// it; the clock (KroYHPCounter) and the stop handler can be replaced, which is how it is tested.
//
// Locks, outermost first: the holder lock (the one thread object), a thread's watchdog lock
// (its timer list), a timer's data lock (its values). The checker only ever tries the watchdog
// lock once per pass, so arming never holds it up.

#include <atomic>
#include <cstdint>
#include <memory>

#include "KroYGetAsyncKeyState.h"
#include "KroYHPCounter.h"
#include "KroYThreadBase.h"
#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"
#include "KroZString.h"
#include "KroZStringEx2.h"

// Marks the debug classes.
class KroYDebugBase {};

class KroYDebugWatchDogTimer : public KroZObjContents, public KroZListElement, public KroYDebugBase {
public:
    KroYDebugWatchDogTimer();
    ~KroYDebugWatchDogTimer() override;

    // Called once per arming when the time-out is first exceeded; yields the processor.
    virtual void DetectTimeOut(long long elapsedMicroseconds);

    // 0 when added to the log thread's list; -1 when armed already (the new values and a restart
    // apply all the same) or there is no log thread.
    int16_t Enable(int milliseconds, const char* name, const char* text, int number);
    // 0 when taken off the list; -1 when not armed or there is no log thread.
    int16_t Disable();
    // 1 expired, 0 not, -1 not armed. The elapsed time goes to elapsed when given. With report
    // on, an expired check logs its figures at most once a second; with assert on, the first
    // expiry of an arming raises a quiet assertion.
    int16_t CheckTimeOut(long long* elapsed, unsigned char report, unsigned char assert);
    void TestCode() {}

    bool IsArmed() const { return m_bArmed.load(std::memory_order_acquire) != 0; }

private:
    friend class KroYDebugThread;

    std::atomic<unsigned char> m_bArmed{0};  // changed under the owning thread's watchdog lock
    KroZSemaphoreX m_RestartSignal;          // free: the next check restarts the clock
    KroZSemaphoreX m_DataLock;
    // Guarded by m_DataLock.
    KroYHPCounter m_Start;
    int64_t m_nTimeOut = 0;  // microseconds
    KroZStringEx2 m_Name;
    KroZStringEx2 m_Text;
    int m_nNumber = 0;
    MPTaskID m_ArmingThread = nullptr;
    unsigned char m_bReported = 0;
    unsigned char m_bDetected = 0;
    bool m_bEverLogged = false;
    KroYHPCounter m_LastLogged;
};

class KroYDebugThread : public KroZObjContents, public KroYThreadBase, public KroYDebugBase {
public:
    // Ends the program after a critical watchdog time-out or the key chord; a replacement that
    // returns lets the thread end instead.
    using StopHandler = void (*)(const char* cause);

    static constexpr const char* kCauseWatchDog = "critical watchdog time-out";
    static constexpr const char* kCauseKeyChord = "diagnostic key chord";

    KroYDebugThread();
    // Asks the thread to end, waits for it and disarms every timer still on the list.
    ~KroYDebugThread() override;

    void Run() override;

    // The watchdog check and the key poll of one pass: the cause of a diagnostic stop, or null.
    const char* Pass();
    // One sample of the sleep granularity: the clock around a 1 ms sleep.
    void MeasureSleep();
    int GetSleepGranularity() const;
    void ResetSleepGranularity();
    void RequestKill() { m_bKill.store(1, std::memory_order_release); }

    static StopHandler SetStopHandler(StopHandler handler);
    // Makes the one thread object when there is none, without starting it: 0, -1 when there
    // was one already, or KROZ_ERR_NO_MEMORY.
    static int16_t MakeObject();

    // The one thread object, guarded by ms_HolderLock.
    static std::unique_ptr<KroYDebugThread> m_sptheKroYDebugThread;
    static KroZSemaphoreX ms_HolderLock;

private:
    friend class KroYDebugWatchDogTimer;
    friend class KroYDebugLog;

    const char* CheckWatchDogs();
    const char* PollKeys();
    void ReleaseTimers();

    MPTaskID m_CreatingThread;
    KroYGetAsyncKeyState m_KeyState;
    std::atomic<unsigned char> m_bKill{0};
    KroZSemaphoreX m_WatchDogLock;
    KroZListPtr<KroYDebugWatchDogTimer> m_WatchDogs;  // guarded by m_WatchDogLock
    mutable KroZSemaphoreX m_GranularityLock;
    int m_nSleepSamples = 0;     // guarded by m_GranularityLock
    int64_t m_nSleepTotal = 0;   // guarded by m_GranularityLock
    int m_nChordPasses = 0;      // the thread's own
    int m_nReleasePasses = 0;    // the thread's own
};
