#include "TimeOfDay.h"

#include <chrono>

TimeOfDay GetTimeOfDay()
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return TimeOfDay{us / 1000000, static_cast<int32_t>(us % 1000000)};
}

int64_t MicrosecondsBetween(const TimeOfDay& earlier, const TimeOfDay& later)
{
    return (later.tv_sec - earlier.tv_sec) * 1000000 + (later.tv_usec - earlier.tv_usec);
}
