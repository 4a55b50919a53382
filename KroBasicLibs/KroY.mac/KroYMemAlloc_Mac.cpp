#include "KroYMemAlloc_Mac.h"

#include <cstddef>

#include "KroZNoThrowAlloc.h"
#include "MemoryInfo.h"
#include "VirtualMemory.h"

unsigned char KroYMemAlloc_Mac::sUseTempMem = 0;

namespace {

// The address space a block of this size may grow into; 0 when the sum overflows.
size_t ReservationBytes(unsigned long long size)
{
    const unsigned long long installed = GetInstalledMemoryMegabytes().value_or(0);
    if (installed > (SIZE_MAX >> 20))
        return 0;
    const size_t installedBytes = static_cast<size_t>(installed) << 20;
    if (size > SIZE_MAX - installedBytes)
        return 0;
    return installedBytes + static_cast<size_t>(size);
}

} // namespace

KroYMemAlloc_Mac::KroYMemAlloc_Mac() = default;

KroYMemAlloc_Mac::~KroYMemAlloc_Mac()
{
    AutomaticAllFree();
}

int KroYMemAlloc_Mac::Find(const void* p) const
{
    for (size_t i = 0; i < m_Reservations.size(); ++i) {
        if (m_Reservations[i]->Base() == p)
            return static_cast<int>(i);
    }
    return -1;
}

void* KroYMemAlloc_Mac::AllocInternal(unsigned long long size)
{
    const size_t reserve = ReservationBytes(size);
    if (size == 0 || reserve == 0)
        return nullptr;
    std::unique_ptr<VirtualMemoryReservation> region(KroZNewNoThrow<VirtualMemoryReservation>());
    if (!region || !region->Reserve(reserve) || !region->Commit(static_cast<size_t>(size)))
        return nullptr;
    void* p = region->Base();
    if (!KroZTryAllocate([&] { m_Reservations.push_back(std::move(region)); }))
        return nullptr;
    return p;
}

void* KroYMemAlloc_Mac::ReallocInternal(void* p, unsigned long long newSize, unsigned long long)
{
    const int i = Find(p);
    if (i < 0 || newSize == 0 || newSize > SIZE_MAX)
        return nullptr;
    return m_Reservations[static_cast<size_t>(i)]->Commit(static_cast<size_t>(newSize)) ? p : nullptr;
}

void KroYMemAlloc_Mac::FreeInternal(void* p, unsigned long long)
{
    const int i = p != nullptr ? Find(p) : -1;
    if (i >= 0)
        m_Reservations.erase(m_Reservations.begin() + i);
}

unsigned char KroYMemAlloc_Mac::IsAddressChangeIfModify() const { return 0; }
