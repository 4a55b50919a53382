#pragma once
// Owners of Memory Manager handles for a scope. A block that owns its handle disposes of it on
// every way out of the scope: as a resource when the Resource Manager knows it, else with
// DisposeHandle. Allocation failures are not thrown; the block then holds null.

#include "MemoryHandles.h"

class StHandleBlock {
public:
    // Owns a handle that is not null.
    explicit StHandleBlock(Handle handle = nullptr);
    StHandleBlock(Handle handle, bool owns);
    // NewHandle of the size; when that fails and useTemporary is set, TempNewHandle. A negative
    // size allocates nothing.
    StHandleBlock(long size, bool throwFail, bool useTemporary);
    // A copy of the other block's bytes in a handle of its own.
    StHandleBlock(const StHandleBlock& other);
    StHandleBlock& operator=(const StHandleBlock& other);
    ~StHandleBlock();

    // Holds and owns a copy of the handle's bytes; null empties the block.
    void CopyAndAdopt(Handle handle);
    // Disposes of an owned handle other than this one, then holds (and owns, unless null) it.
    void Adopt(Handle handle);
    // Gives up ownership; the handle stays held.
    Handle Release() const;
    Handle GetCopy() const { return m_Handle; }
    void Dispose();
    bool IsAResource() const;

    // The disposal rule for a handle that may be a resource.
    static void DisposeHandleOrResource(Handle handle);

protected:
    // An allocation's result: owned when it succeeded.
    void Hold(Handle handle)
    {
        m_Handle = handle;
        m_IsOwner = handle != nullptr;
    }

private:
    Handle m_Handle = nullptr;
    mutable bool m_IsOwner = false;  // mutable: Release hands ownership out from a const block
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
