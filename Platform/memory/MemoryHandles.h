#pragma once
// Relocatable memory blocks in the shape of the Mac Memory Manager: a handle points at a master
// pointer, which points at the block. Only handles made here are accepted; a pointer that is not
// a live handle (null, freed, or foreign) is refused with nilHandleErr instead of being
// dereferenced.

#include <cstddef>
#include <cstdint>

#include "MacTypes.h"

using Handle = char**;
using Size = long;

constexpr OSErr nilHandleErr = -109;
constexpr OSErr memWZErr = -111;  // the block is locked and cannot be resized

// Handle state bits.
constexpr int8_t kHandleLockedMask = int8_t(0x80);
constexpr int8_t kHandleResourceMask = 0x20;

// The status of the calling thread's last Memory Manager call.
OSErr MemError();
// For the platform layer's other Memory Manager calls, which report through MemError too.
void SetMemError(OSErr err);

// A block of the given size, zero-filled; null (memFullErr) when it cannot be had.
Handle NewHandle(Size byteCount);
// Every block is zero-filled already, and there is no separate temporary heap: both are NewHandle.
Handle NewHandleClear(Size byteCount);
// resultCode (may be null) receives the status as well.
Handle TempNewHandle(Size byteCount, OSErr* resultCode);
// Null does nothing.
void DisposeHandle(Handle h);
// Bytes in the handle's block; 0 for anything but a live handle.
Size GetHandleSize(Handle h);
// Resizes in place or moves the block; a locked block cannot move (memWZErr).
void SetHandleSize(Handle h, Size newSize);
void HLock(Handle h);
void HUnlock(Handle h);
// The state bits; 0 with nilHandleErr for a pointer that is not a live handle.
int8_t HGetState(Handle h);
void HSetState(Handle h, int8_t state);
// Replaces *theHandle by a new handle holding a copy of its block.
OSErr HandToHand(Handle* theHandle);
OSErr PtrToHand(const void* source, Handle* destination, Size size);

// Copies count bytes, overlapping ranges included; a count of 0 or less copies nothing.
void BlockMoveData(const void* source, void* destination, Size count);
