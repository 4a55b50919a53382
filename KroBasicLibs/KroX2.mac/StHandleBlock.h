#pragma once
// Owners of Memory Manager handles for a scope. A block that owns its handle disposes of it on
// every way out of the scope: as a resource when the Resource Manager knows it, else with
// DisposeHandle. Allocation failures are not thrown; the block then holds null.

#include "MemoryHandles.h"
#include "StOwnedBlock.h"

class StHandleBlock : public StOwnedBlock<StHandleBlock, Handle> {
public:
    // Owns a handle that is not null.
    explicit StHandleBlock(Handle handle = nullptr) : StOwnedBlock(handle, true) {}
    StHandleBlock(Handle handle, bool owns) : StOwnedBlock(handle, owns) {}
    // NewHandle of the size; when that fails and useTemporary is set, TempNewHandle. A negative
    // size allocates nothing.
    StHandleBlock(long size, bool throwFail, bool useTemporary);

    bool IsAResource() const;

    // A copy of the handle's bytes; null for null or when the copy cannot be made.
    static Handle CopyBlock(Handle handle);
    // The disposal rule for a handle that may be a resource.
    static void DisposeBlock(Handle handle);
};

// A block allocated with TempNewHandle; the flag has no effect.
class StTempHandle : public StHandleBlock {
public:
    StTempHandle(long size, unsigned char throwFail);
};

// A zero-filled block; the flag has no effect.
class StClearHandleBlock : public StHandleBlock {
public:
    StClearHandleBlock(long size, unsigned char throwFail);
};
