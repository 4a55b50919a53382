#include "Timing.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
uint64_t TicksNow()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count()) * 60 / 1000000;
}
} // namespace

TEST(TimingTest, TickCountRunsAtSixtyHertzOnTheMonotonicClock)
{
    const uint64_t before = TicksNow();
    const UInt32 ticks = TickCount();
    const uint64_t after = TicksNow();
    EXPECT_GE(ticks, static_cast<UInt32>(before));
    EXPECT_LE(ticks, static_cast<UInt32>(after));
}

TEST(TimingTest, SleepsLastAtLeastTheirDuration)
{
    const auto start = std::chrono::steady_clock::now();
    SleepMilliseconds(20);
    SleepMicroseconds(5000);
    SleepMilliseconds(0);
    SleepMicroseconds(0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
}
