#pragma once
// A time stamp of the debug log and the watchdog timers: seconds and microseconds. Stamps only
// ever serve to measure intervals, so they come from the monotonic clock; tests put a clock of
// their own in its place.

#include <cstdint>

class KroYHPCounter {
public:
    using ClockFunc = KroYHPCounter (*)();

    KroYHPCounter() = default;
    KroYHPCounter(int64_t seconds, int32_t microseconds) : m_nSeconds(seconds), m_nMicroseconds(microseconds) {}

    static KroYHPCounter Now();
    // Null restores the monotonic clock; returns the clock it replaced (null for the default).
    static ClockFunc SetClockFunc(ClockFunc clock);

    int64_t GetSeconds() const { return m_nSeconds; }
    int32_t GetMicroseconds() const { return m_nMicroseconds; }
    int64_t InMicroseconds() const { return m_nSeconds * 1000000 + m_nMicroseconds; }
    // Microseconds from earlier to this stamp; negative when earlier is later.
    int64_t MicrosecondsSince(const KroYHPCounter& earlier) const { return InMicroseconds() - earlier.InMicroseconds(); }

private:
    int64_t m_nSeconds = 0;
    int32_t m_nMicroseconds = 0;
};
