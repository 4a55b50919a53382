#pragma once
// Relocatable memory blocks in the shape of the Mac Memory Manager: a handle points at a
// master pointer, which points at the block. Only what the engine's length-prefixed strings
// need: making, sizing and freeing a handle, and the plain byte copy.

#include "MacTypes.h"

using Handle = char**;
using Size = long;

// A handle to a new zeroed block of byteCount bytes; null for a negative size or when memory
// runs out. A size of 0 gives a handle to an empty block.
Handle NewHandle(Size byteCount);
// Frees the block and the master pointer; null does nothing.
void DisposeHandle(Handle h);
// Bytes in the handle's block; 0 for null.
Size GetHandleSize(Handle h);

// Copies count bytes, overlapping ranges included; a count of 0 or less copies nothing.
void BlockMoveData(const void* source, void* destination, Size count);
