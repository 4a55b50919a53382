#pragma once
// A clock in the shape of gettimeofday (whole seconds and microseconds), read from the
// monotonic clock: its readings only ever serve to measure intervals.

#include <cstdint>

struct TimeOfDay {
    int64_t tv_sec;
    int32_t tv_usec;  // 0 .. 999999
};

TimeOfDay GetTimeOfDay();

// Microseconds from earlier to later; negative when later is before earlier.
int64_t MicrosecondsBetween(const TimeOfDay& earlier, const TimeOfDay& later);
