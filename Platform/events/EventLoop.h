#pragma once
// Carbon event loops and their timers. Every thread has its own loop, made when the thread first
// asks for it; the main thread's loop is the main loop. A loop does its work only while its
// thread runs it (RunCurrentEventLoop): timers fire there, on that thread, on the monotonic clock.
// Nothing here receives user-interface events; the toolkit that drives the main thread's loop
// hooks in by running it.
//
// All loops and timers share one lock. A timer callback runs without it, so it may install,
// reschedule or remove timers, its own included.

#include "MacTypes.h"

// Seconds. A negative time (kEventDurationForever) means never, and so does anything beyond
// kEventDurationLongest.
using EventTime = double;
using EventTimeout = double;
using EventTimerInterval = double;

constexpr EventTime kEventDurationNoWait = 0.0;
constexpr EventTime kEventDurationForever = -1.0;
constexpr EventTime kEventDurationSecond = 1.0;
constexpr EventTime kEventDurationMillisecond = kEventDurationSecond / 1000;
constexpr EventTime kEventDurationLongest = 1.0e9;

constexpr OSStatus eventLoopTimedOutErr = -9875;
constexpr OSStatus eventLoopQuitErr = -9876;

struct OpaqueEventLoopRef;
using EventLoopRef = OpaqueEventLoopRef*;
struct __EventLoopTimer;
using EventLoopTimerRef = __EventLoopTimer*;
using EventLoopTimerProcPtr = void (*)(EventLoopTimerRef timer, void* userData);
using EventLoopTimerUPP = EventLoopTimerProcPtr;

EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr proc);
void DisposeEventLoopTimerUPP(EventLoopTimerUPP upp);

// The monotonic clock in seconds.
EventTime GetCurrentEventTime();

EventLoopRef GetMainEventLoop();
EventLoopRef GetCurrentEventLoop();

// First firing after fireDelay, then every interval (0: once). paramErr for an unknown loop or a
// null callback. A timer stays installed, also after its last firing, until it is removed or its
// loop's thread ends.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP callback, void* userData, EventLoopTimerRef* outTimer);
// The next firing, seconds from now; the interval afterwards is unchanged.
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire);
// The timer fires no more. When it is firing on another thread just now, this waits until that
// firing has returned, so whatever the callback uses may be freed afterwards; from within its own
// firing it returns at once. paramErr for a timer that is not installed.
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);

// Runs the calling thread's loop, firing its due timers, until the timeout passes
// (eventLoopTimedOutErr) or the loop is asked to quit (eventLoopQuitErr).
OSStatus RunCurrentEventLoop(EventTimeout timeout);
// Asks the loop to quit its current run, or the next one when it is not running.
OSStatus QuitEventLoop(EventLoopRef loop);
