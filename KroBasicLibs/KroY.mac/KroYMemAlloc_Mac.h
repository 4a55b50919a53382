#pragma once
// The platform's block allocator for the tile manager: blocks come from the general heap as byte
// arrays; reallocation is not offered, so a block keeps its address until it is freed.

#include "KroZMemAlloc.h"

class KroYMemAlloc_Mac : public KroZMemAlloc {
public:
    KroYMemAlloc_Mac() = default;
    // Frees the blocks still recorded through this class's own release.
    ~KroYMemAlloc_Mac() override;

    // Null when the heap cannot supply the block.
    void* AllocInternal(unsigned long long size) override;
    // Always null: the base then keeps the old block allocated and recorded.
    void* ReallocInternal(void* p, unsigned long long newSize, unsigned long long oldSize) override;
    // Null is ignored; the size is not used.
    void FreeInternal(void* p, unsigned long long size) override;

    // Set by the application's start-up; no allocation consults it.
    static unsigned char sUseTempMem;
};
