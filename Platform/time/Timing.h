#pragma once
// Time in the shape of the Mac tick counter, and sleeping. Everything runs on the monotonic
// clock, so intervals are immune to wall-clock changes.

#include "MacTypes.h"

// Ticks of 1/60 second on the monotonic clock (since boot); wraps after about 2.3 years.
UInt32 TickCount();

// Sleeps the calling thread at least that long; 0 returns at once.
void SleepMilliseconds(UInt32 milliseconds);
void SleepMicroseconds(UInt64 microseconds);
