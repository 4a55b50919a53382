#pragma once
// Asynchronous fork reads: a request block is queued to a small pool of I/O threads, which read
// with pread and then call the block's completion routine. A request is read in pieces of a few
// hundred KiB, taken in order by whichever thread is free, so a large request is read side by
// side and its first bytes can be used before its last ones have arrived; its completion comes
// once, from whichever thread ends its last piece. A thread that needs some of a request's bytes
// runs the pieces up to them that nobody has started (WaitForkReadBytes, RunQueuedForkRead)
// instead of waiting for an I/O thread to wake, and blocks only on pieces running elsewhere;
// nothing here spins.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FileManager.h"
#include "ForkPosition.h"

struct FSForkIOParam;
using IOCompletionUPP = void (*)(FSForkIOParam* block);

constexpr OSErr kFMRequestPending = 1;  // ioResult while the request is queued or running

// The fork layer's own record of a request's pieces.
struct ForkReadJob;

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
    // Set when the request is queued; the fork layer's, kept until the block is queued again or
    // destroyed.
    std::shared_ptr<ForkReadJob> job;
};

// Queues the read. 0 when queued: the completion routine will be called exactly once, possibly
// before this returns (a request of one piece whose bytes are all in the page cache is read at
// once on the calling thread, with the plain reader only). A
// request refused at once (no completion routine, no buffer, a mode other than fsFromStart, a
// negative offset) answers kFMParamErr, and kFMIOErr when no I/O thread could be started; a
// refused request is never completed.
OSErr PBReadForkAsync(FSForkIOParam* block);

// Runs on the calling thread every piece of the request that no I/O thread has taken yet, so a
// thread about to wait for the request works instead of waiting for threads to wake. The
// completion routine may then run on the calling thread.
void RunQueuedForkRead(FSForkIOParam const* block);

// For the thread that issued the request (it reads the block's job): waits until the piece
// holding the fork position has ended, first running on the calling thread the pieces up to it
// that nobody has started. Answers the end (a fork position) of the bytes from position on that
// arrived in pieces which ended without error or shortfall, or position itself when the piece
// holding it did not, or when position lies outside the request: wait for the completion then.
uint64_t WaitForkReadBytes(FSForkIOParam const* block, uint64_t position);

// The read each piece of a request is performed with; FSReadFork unless a test puts another in (for example one
// that holds a request back). Returns the previous reader.
using AsyncForkReader = OSErr (*)(FSIORefNum forkRefNum, uint64_t offset, size_t requestCount, void* buffer,
                                  size_t* actualCount);
AsyncForkReader SetAsyncForkReader(AsyncForkReader reader);
