#pragma once
// Non-relocatable blocks of the Mac Memory Manager. Each block's size is recorded, so a pointer
// that was not made here (or was disposed of already) is refused with paramErr, never freed.

#include "MemoryHandles.h"

// A block of the given size; null (memFullErr) for a negative or unobtainable size.
Ptr NewPtr(Size byteCount);
// As NewPtr, zero-filled.
Ptr NewPtrClear(Size byteCount);
// Bytes in the block; 0 with paramErr for anything but a live block.
Size GetPtrSize(Ptr p);
// Null does nothing.
void DisposePtr(Ptr p);
