#pragma once
// A breakpoint that is safe to leave in shipped code.

// True when a tracer (a debugger) is attached to this process.
bool IsDebuggerAttached();

// Stops in the attached debugger; without one it does nothing. Always returns to the caller.
void Debugger();
