#include "Timing.h"

#include <chrono>
#include <thread>

UInt32 TickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    return static_cast<UInt32>(static_cast<uint64_t>(micros) * 60 / 1000000);
}

void SleepMilliseconds(UInt32 milliseconds)
{
    if (milliseconds != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SleepMicroseconds(UInt64 microseconds)
{
    if (microseconds != 0)
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}
