#pragma once
// A replaceable allocation policy that tracks every allocation it hands out (address and size),
// so that all of them can be freed at once. A platform class substitutes its own memory source
// by overriding the three primitives.

#include <cstdint>

#include "KroZList.h"
#include "KroZStatus.h"

enum : int16_t {
    KROZ_ERR_BLOCK_INIT = -10301,       // bad arguments, a second Init or no memory
    KROZ_ERR_BLOCK_NOT_INIT = -10306,   // used before Init
    KROZ_ERR_BLOCK_MODIFY = -10323,     // resize refused (blocks in use beyond it) or failed
};

struct _KROZMEMALLOC_ELEMENT {
    void* pMemory;
    unsigned long long nSize;  // the size requested
};

// Not locked: a caller that shares one allocator between threads serialises its calls.
class KroZMemAlloc {
public:
    KroZMemAlloc() = default;
    KroZMemAlloc(const KroZMemAlloc&) = delete;
    KroZMemAlloc& operator=(const KroZMemAlloc&) = delete;

    virtual void* AllocInternal(unsigned long long size);
    virtual void* ReallocInternal(void* p, unsigned long long newSize, unsigned long long oldSize);
    virtual void FreeInternal(void* p, unsigned long long size);
    // Frees every tracked allocation. The destructor calls it with the base primitives in force,
    // so an allocator that replaces FreeInternal empties itself in its own destructor.
    virtual void AutomaticAllFree();
    virtual ~KroZMemAlloc();
    // Null and untracked addresses are ignored.
    virtual void Free(void* p);
    // Size 0 frees and returns null; null allocates; an untracked address returns null and
    // changes nothing; on failure the old block stays valid and tracked.
    virtual void* Realloc(void* p, unsigned long long size);
    // Null on failure, then nothing is tracked.
    virtual void* Alloc(unsigned long long size);
    // Called when a fixed-size block is handed out and given back.
    virtual void BeginAccess(void* p, unsigned long long size);
    virtual void EndAccess(void* p, unsigned long long size);
    // 1: resizing may move memory.
    virtual unsigned char IsAddressChangeIfModify() const;
    // -1: not supported.
    virtual int SetReserveFact(double fact, int n);
    virtual unsigned long long GetMaxAllocSpace() const;
    // Bytes of physical memory still available; negative when unknown (the base).
    virtual long long GetAvailablePhysicalMemoryBytes() const;

    int GetAllocNum() const { return m_AllocList.GetNum(); }
    // Requested size of a tracked allocation; 0 when untracked.
    unsigned long long GetAllocSize(const void* p) const;

private:
    using Element = KroZListElementTemplate<_KROZMEMALLOC_ELEMENT>;

    // Index of the tracked allocation, searched from the most recent; -1 when untracked.
    int Find(const void* p) const;
    // False when the record cannot be had.
    bool Track(void* p, unsigned long long size);

    // One element per live allocation, the most recent at index 0.
    KroZListPtr<Element> m_AllocList;
};
