#pragma once
// The platform's block allocator for the real-memory pool of the tiled image store. Every block
// sits at the start of its own reservation of address space as large as the installed memory
// plus the first request (which covers the pool's alignment block), so a block is resized in
// place and never moves: the pool can grow while pointers into it are held. Growing beyond the
// reservation fails, and the block stays as it was.

#include <memory>
#include <vector>

#include "KroZMemAlloc.h"

class VirtualMemoryReservation;

class KroYMemAlloc_Mac : public KroZMemAlloc {
public:
    KroYMemAlloc_Mac();
    // Frees the blocks still recorded through this class's own release.
    ~KroYMemAlloc_Mac() override;

    // Null when no address space or memory can be had.
    void* AllocInternal(unsigned long long size) override;
    // The same address, or null (the block unchanged) beyond its reservation or without memory.
    void* ReallocInternal(void* p, unsigned long long newSize, unsigned long long oldSize) override;
    // Null and foreign addresses are ignored; the size is not used.
    void FreeInternal(void* p, unsigned long long size) override;
    // 0: blocks never move.
    unsigned char IsAddressChangeIfModify() const override;

    // Set by the application's start-up; no allocation consults it.
    static unsigned char sUseTempMem;

private:
    // Index of the reservation that starts at p; -1 when none does.
    int Find(const void* p) const;

    // Not locked, as the base: its one user, the pool, serialises its calls.
    std::vector<std::unique_ptr<VirtualMemoryReservation>> m_Reservations;
};
