#include "KroYHPCounter.h"

#include <atomic>

#include "TimeOfDay.h"

namespace {

std::atomic<KroYHPCounter::ClockFunc> g_Clock{nullptr};

} // namespace

KroYHPCounter KroYHPCounter::Now()
{
    if (const ClockFunc clock = g_Clock.load(std::memory_order_acquire))
        return clock();
    const TimeOfDay now = GetTimeOfDay();
    return KroYHPCounter(now.tv_sec, now.tv_usec);
}

KroYHPCounter::ClockFunc KroYHPCounter::SetClockFunc(ClockFunc clock)
{
    return g_Clock.exchange(clock, std::memory_order_acq_rel);
}
