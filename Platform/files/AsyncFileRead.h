#pragma once
// Asynchronous fork reads: a request block is queued to a small pool of I/O threads, which read
// with pread and then call the block's completion routine. A large request is read in a few
// pieces side by side; its completion comes once, from whichever thread ends its last piece.
// Whoever waits for a request first runs its pieces next in the queue (RunQueuedForkRead), then
// blocks on its own signal; nothing here spins.

#include <cstddef>
#include <cstdint>

#include "FileManager.h"
#include "ForkPosition.h"

struct FSForkIOParam;
using IOCompletionUPP = void (*)(FSForkIOParam* block);

constexpr OSErr kFMRequestPending = 1;  // ioResult while the request is queued or running

struct FSForkIOParam {
    IOCompletionUPP ioCompletion = nullptr;
    // Written by the I/O thread before it calls ioCompletion; read them only after the
    // completion has told you the request is over.
    OSErr ioResult = 0;
    size_t actualCount = 0;
    FSIORefNum forkRefNum = -1;
    uint16_t positionMode = fsFromStart;  // only fsFromStart is offered
    int64_t positionOffset = 0;
    size_t requestCount = 0;
    void* buffer = nullptr;
};

// Queues the read. 0 when queued: the completion routine will be called exactly once. A
// request refused at once (no completion routine, no buffer, a mode other than fsFromStart, a
// negative offset) answers kFMParamErr, and kFMIOErr when no I/O thread could be started; a
// refused request is never completed.
OSErr PBReadForkAsync(FSForkIOParam* block);

// Runs on the calling thread the pieces of a request read in pieces that no I/O thread has taken
// yet, while they are next in the queue, so a thread about to wait for the request works instead
// of waiting for threads to wake. A request of one piece is left to its I/O thread. The
// completion routine may then run on the calling thread.
void RunQueuedForkRead(FSForkIOParam const* block);

// The read each piece of a request is performed with; FSReadFork unless a test puts another in (for example one
// that holds a request back). Returns the previous reader.
using AsyncForkReader = OSErr (*)(FSIORefNum forkRefNum, uint64_t offset, size_t requestCount, void* buffer,
                                  size_t* actualCount);
AsyncForkReader SetAsyncForkReader(AsyncForkReader reader);
