#pragma once
// Task creation in the shape of Multiprocessing Services, over pthreads with an explicit stack
// size. A task runs its entry once and ends when the entry returns; there is no forced end.

#include "MacTypes.h"
#include "Multiprocessing.h"

using TaskProc = OSStatus (*)(void* parameter);

// Stack of a task created with a stack size of 0: the size Linux gives the main thread, so
// engine code finds the same room on every thread.
constexpr ByteCount kMPTaskDefaultStackBytes = 8u * 1024u * 1024u;

// Creates a detached task running entry(parameter) with at least stackSize bytes of stack (0:
// the default above) and answers its identity, the value MPCurrentTaskID gives on the task.
// noErr; kMPInsufficientResourcesErr when the system refuses the thread; paramErr for a null
// entry or task pointer.
OSStatus MPCreateTask(TaskProc entry, void* parameter, ByteCount stackSize, MPTaskID* task);

// Task weights (1 to 10000, 100 the system's usual) become nice values of the task's thread:
// 7000 and above run at nice 0, lower weights progressively nicer, down to nice 15 below 100.
// noErr; kMPInvalidIDErr for a task that is not running; paramErr for a weight of 0; the
// system's refusal (raising a lowered thread again needs privileges) as kMPInsufficientResourcesErr.
OSStatus MPSetTaskWeight(MPTaskID task, UInt32 weight);
// The nice value a weight maps to.
int MPNiceForTaskWeight(UInt32 weight);

// Makes the next count calls of MPCreateTask fail as a system refusal would, so tests can reach
// the paths of a failed start; 0 lets every call through again.
void PlatformFailNextTaskCreations(int count);
