#pragma once
// Timing of named engine sections. A section keeps one function-local static profiler named
// after it and opens a session on the stack around the code it measures:
//
//     static KroYPerformanceProfiler s_Profiler("KroGFileData::GetDevelopParamCacheKey()");
//     KroYPerformanceProfilerSession session(&s_Profiler, nullptr);
//
// Profiling is off until SetProfile switches it on; off, a session costs one flag test and
// reads no clock. On, each session adds one sample (microseconds on the monotonic clock) to its
// profiler, and the report lists every profiler that has samples.
//
// Figures of one profiler are guarded by its sample lock; a profiler joins the class-wide list
// with its first sample, taking the list's lock inside its sample lock (never the other way).

#include <atomic>
#include <cstdint>

#include "KroYLockHold.h"
#include "KroZList.h"
#include "KroZSemaphoreX.h"
#include "KroZString.h"
#include "TimeOfDay.h"

class KroYPathSpecA;
class KroZStringEx;

class KroYPerformanceProfiler : public KroZListElement {
public:
    // The name is kept by pointer: it must live as long as the profiler (a literal).
    explicit KroYPerformanceProfiler(const char* name) : m_pName(name) {}
    ~KroYPerformanceProfiler() override
    {
        KroYLockHold hold(m_SampleLock, __LINE__, __FILE__);
        if (m_nCount > 0)
            GetList().Del(this);
    }
    KroYPerformanceProfiler(const KroYPerformanceProfiler&) = delete;
    KroYPerformanceProfiler& operator=(const KroYPerformanceProfiler&) = delete;

    void SetTime(int64_t microseconds) { AddSample(microseconds, 0, false); }
    void SetTime(int64_t microseconds, int loops) { AddSample(microseconds, loops, true); }

    static void SetProfile(unsigned char on) { m_bProfile.store(on, std::memory_order_relaxed); }
    static bool IsProfile() { return m_bProfile.load(std::memory_order_relaxed) != 0; }

    // This profiler's report line, replacing the text of out.
    void Report(KroZString* out) const;
    // The lines of every profiler with samples, in the order of their first samples: the number
    // of lines, 0 when none, -1 for a null target.
    static int AllReport(KroZStringEx* out);
    // The report into a new file (an existing one is replaced): the number of lines, 0 when there
    // was nothing to report (no file made), -1 on failure.
    static int WriteReport(const KroYPathSpecA& path);

    // Every profiler that has samples. Made on first use and never destroyed, so profilers made
    // or destroyed during static set-up or shut-down always find it.
    static KroZListPtrMT<KroYPerformanceProfiler>& GetList();

private:
    void AddSample(int64_t microseconds, int loops, bool withLoops)
    {
        KroYLockHold hold(m_SampleLock, __LINE__, __FILE__);
        if (m_nCount == 0)
            GetList().InsBottom(this);
        ++m_nCount;
        m_nTotal += microseconds;
        if (microseconds > m_nMaximum) {
            m_nMaximum = microseconds;
            if (withLoops)
                m_nLoopsAtMaximum = loops;
        }
        if (microseconds < m_nMinimum) {
            m_nMinimum = microseconds;
            if (withLoops)
                m_nLoopsAtMinimum = loops;
        }
        if (withLoops)
            m_nLoopSum += loops;
    }

    static std::atomic<unsigned char> m_bProfile;

    const char* m_pName;
    mutable KroZSemaphoreX m_SampleLock;
    // Guarded by m_SampleLock.
    int64_t m_nTotal = 0;
    int64_t m_nMaximum = -2147483648LL;
    int64_t m_nMinimum = 2147483647LL;
    int32_t m_nCount = 0;  // 0 also means: not in the list
    int64_t m_nLoopSum = 0;
    int32_t m_nLoopsAtMaximum = 0;
    int32_t m_nLoopsAtMinimum = 0;
};

class KroYPerformanceProfilerSession {
public:
    KroYPerformanceProfilerSession(KroYPerformanceProfiler* profiler, const char* trace)
    {
        if (!KroYPerformanceProfiler::IsProfile())
            return;
        m_pProfiler = profiler;
        m_pTrace = trace;
        if (m_pProfiler || m_pTrace)
            m_Start = GetTimeOfDay();
    }
    ~KroYPerformanceProfilerSession()
    {
        if (!m_pProfiler && !m_pTrace)
            return;
        End(MicrosecondsBetween(m_Start, GetTimeOfDay()));
    }
    KroYPerformanceProfilerSession(const KroYPerformanceProfilerSession&) = delete;
    KroYPerformanceProfilerSession& operator=(const KroYPerformanceProfilerSession&) = delete;

    // The work units the section handled; set by the measured code before the session ends.
    int32_t m_nLoopCount = 0;

private:
    void End(int64_t elapsed);

    KroYPerformanceProfiler* m_pProfiler = nullptr;
    const char* m_pTrace = nullptr;
    TimeOfDay m_Start{0, 0};
};
