#pragma once
// Tasks and binary semaphores in the shape of Multiprocessing Services, over pthreads.

#include "MacTypes.h"

// Per-thread identity: unique for the life of the process (never reused by a later thread),
// comparable for equality. The values are small integers, so they print as numbers.
using MPTaskID = struct OpaqueMPTaskID*;
using MPSemaphoreID = struct OpaqueMPSemaphoreID*;
using MPSemaphoreCount = ItemCount;

// Time-outs: a positive value is milliseconds, a negative one microseconds.
using Duration = SInt32;
enum : Duration {
    kDurationImmediate = 0,
    kDurationForever = 0x7FFFFFFF,
    kDurationMillisecond = 1,
    kDurationMicrosecond = -1,
};

enum : OSStatus {
    kMPTimeoutErr = -29296,
    kMPInsufficientResourcesErr = -29298,
    kMPInvalidIDErr = -29299,
};

MPTaskID MPCurrentTaskID();

// Gives up the rest of the calling thread's time slice.
void MPYield();

// Only binary semaphores exist: the maximum must be 1 and the initial value 0 or 1 (paramErr
// otherwise). Signalling a signalled semaphore leaves it signalled and answers
// kMPInsufficientResourcesErr, which callers may ignore.
OSStatus MPCreateSemaphore(MPSemaphoreCount maximumValue, MPSemaphoreCount initialValue, MPSemaphoreID* semaphore);
// noErr when the signal was taken, kMPTimeoutErr when the time-out ran out first. Time-outs are
// measured on the steady clock.
OSStatus MPWaitOnSemaphore(MPSemaphoreID semaphore, Duration timeout);
OSStatus MPSignalSemaphore(MPSemaphoreID semaphore);
// Nobody may be waiting on a semaphore that is deleted.
OSStatus MPDeleteSemaphore(MPSemaphoreID semaphore);

// Processors this process may run on (its affinity mask), at least 1.
ItemCount MPProcessors();

// Makes MPProcessors answer the given count, so tests can play single- and multi-processor
// machines; 0 restores the system's answer.
void PlatformSetProcessorCountOverride(ItemCount count);
