#pragma once
// Owners of Memory Manager pointer blocks for a scope; an owned block is disposed of on every way
// out of the scope. Allocation failures are not thrown; the block then holds null.

#include "MemoryPointers.h"

class StPointerBlock {
public:
    // Owns a pointer that is not null.
    explicit StPointerBlock(Ptr pointer = nullptr);
    StPointerBlock(Ptr pointer, bool owns);
    // NewPtrClear when clear is set, else NewPtr. A negative size allocates nothing.
    StPointerBlock(long size, bool throwFail, bool clear);
    StPointerBlock(const StPointerBlock& other);
    StPointerBlock& operator=(const StPointerBlock& other);
    ~StPointerBlock();

    void CopyAndAdopt(Ptr pointer);
    void Adopt(Ptr pointer);
    Ptr Release() const;
    Ptr GetCopy() const { return m_Pointer; }
    void Dispose();

    // A new block of the same size with the same bytes; null for null, for a pointer that is not
    // a live block, or when the allocation fails.
    static Ptr CopyPointerBlock(Ptr pointer);

protected:
    void Hold(Ptr pointer)
    {
        m_Pointer = pointer;
        m_IsOwner = pointer != nullptr;
    }

private:
    Ptr m_Pointer = nullptr;
    mutable bool m_IsOwner = false;  // mutable: Release hands ownership out from a const block
};

// A zero-filled block; the flag has no effect.
class StClearPointerBlock : public StPointerBlock {
public:
    StClearPointerBlock(long size, unsigned char throwFail);
};
