#pragma once
// Microseconds on the monotonic clock, for intervals measured by engine code where the Mac code
// read the time of day: the interval survives wall-clock changes.

#include "MacTypes.h"

// Microseconds since an arbitrary fixed point (boot); never goes back.
SInt64 MonotonicMicroseconds();
