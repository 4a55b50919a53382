#pragma once
// A processor-load throttle for long computations. The working thread runs one step now and then;
// the step measures the time since the previous step and sleeps or yields so that, over a stretch
// of work, the time slept approaches (100 - load) percent of the time elapsed, and so that the
// thread gives up the processor at least once per occupy time even when no throttling is asked.
// The step also adapts how many progress calls the caller lets pass between two steps, aiming at
// about two steps per occupy time.
//
// One throttle is stepped by one thread at a time; it takes no lock.

#include <cstdint>

#include "KroZObjContainer.h"
#include "TimeOfDay.h"

class KroYActiveSleep : public KroZObjContents {
public:
    using ClockFunc = TimeOfDay (*)();
    using SleepFunc = int (*)(int ms);

    KroYActiveSleep();
    ~KroYActiveSleep() override = default;

    // One step.
    void ActiveSleepInternal() const;
    // The caller's side, once per progress call: a step every GetCallInterval() calls.
    void OnProgressCall() const;

    void SetLoad(int nLoad) { m_nLoad = nLoad; }
    void SetOccupyTime(int nMicroseconds) { m_nOccupyTime = nMicroseconds; }
    int GetLoad() const { return m_nLoad; }
    int GetCallInterval() const { return m_nCallInterval; }
    long long GetElapsedTotal() const { return m_nElapsedTotal; }
    long long GetSleepTotal() const { return m_nSleepTotal; }
    // The clock and the sleep of the steps (tests play time); null restores the defaults.
    void SetClock(ClockFunc pClock, SleepFunc pSleep);

private:
    static bool IsRecorded(const TimeOfDay& t) { return t.tv_sec != 0 && t.tv_usec != 0; }
    void Sleep(int ms, const TimeOfDay& now, long long nElapsed) const;

    int m_nLoad;                    // percent of the time the work may use
    int m_nOccupyTime;              // microseconds: the target stretch between two steps
    int m_nGapLimit;                // microseconds: a longer pause restarts the bookkeeping
    int m_nSleepCap;                // microseconds: the longest single sleep
    mutable TimeOfDay m_LastStep;
    mutable TimeOfDay m_LastSleepEnd;
    mutable int m_nCallInterval;
    mutable int m_nCallCount;
    mutable long long m_nElapsedTotal;  // microseconds covered by steps since the last restart
    mutable long long m_nSleepTotal;    // microseconds slept since the last restart
    ClockFunc m_pClock;
    SleepFunc m_pSleep;
};
