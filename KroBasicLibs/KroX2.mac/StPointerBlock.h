#pragma once
// Owners of Memory Manager pointer blocks for a scope; an owned block is disposed of on every way
// out of the scope. Allocation failures are not thrown; the block then holds null.

#include "MemoryPointers.h"
#include "StOwnedBlock.h"

class StPointerBlock : public StOwnedBlock<StPointerBlock, Ptr> {
public:
    // Owns a pointer that is not null.
    explicit StPointerBlock(Ptr pointer = nullptr) : StOwnedBlock(pointer, true) {}
    StPointerBlock(Ptr pointer, bool owns) : StOwnedBlock(pointer, owns) {}
    // NewPtrClear when clear is set, else NewPtr. A negative size allocates nothing.
    StPointerBlock(long size, bool throwFail, bool clear);

    // A new block of the same size with the same bytes; null for null, for a pointer that is not
    // a live block, or when the allocation fails.
    static Ptr CopyPointerBlock(Ptr pointer);
    static Ptr CopyBlock(Ptr pointer) { return CopyPointerBlock(pointer); }
    static void DisposeBlock(Ptr pointer) { DisposePtr(pointer); }
};

// A zero-filled block; the flag has no effect.
class StClearPointerBlock : public StPointerBlock {
public:
    StClearPointerBlock(long size, unsigned char throwFail);
};
