#pragma once
// The fork calls that work at an open fork's mark (its current position): positioning, sizing,
// flushing, and reading or writing at the mark. Complements the positioned reads and writes of
// FileManager.h; a fork here is a file descriptor and its mark is the descriptor's offset.

#include <cstddef>
#include <cstdint>

#include "FileManager.h"

constexpr OSErr kFMPositionErr = -40;  // a position before the start of the fork

// Position modes.
enum : uint16_t {
    fsAtMark = 0,
    fsFromStart = 1,
    fsFromLEOF = 2,
    fsFromMark = 3,
};

OSErr FSGetForkPosition(FSIORefNum forkRefNum, int64_t* position);
// A position before the start answers kFMPositionErr, one beyond the end of the fork
// kFMEndOfFileErr; the mark is then left where it was.
OSErr FSSetForkPosition(FSIORefNum forkRefNum, uint16_t positionMode, int64_t positionOffset);
// Sets the fork's size; the mark is pulled back to the new end when it stood beyond it.
OSErr FSSetForkSize(FSIORefNum forkRefNum, uint16_t positionMode, int64_t positionOffset);
// Writes the fork's pending data through to the disk.
OSErr FSFlushFork(FSIORefNum forkRefNum);

// Read and write at the mark, which advances by the bytes moved. A read that meets the end of
// the fork answers kFMEndOfFileErr with the bytes it did read counted.
OSErr FSReadForkAtMark(FSIORefNum forkRefNum, size_t requestCount, void* buffer, size_t* actualCount);
OSErr FSWriteForkAtMark(FSIORefNum forkRefNum, size_t requestCount, const void* buffer, size_t* actualCount);
