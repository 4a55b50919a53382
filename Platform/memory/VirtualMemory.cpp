#include "VirtualMemory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// 0 when the rounding overflows.
size_t RoundUpToPages(size_t bytes)
{
    const size_t page = VirtualMemoryReservation::PageSize();
    if (bytes > SIZE_MAX - (page - 1))
        return 0;
    return (bytes + page - 1) / page * page;
}

} // namespace

VirtualMemoryReservation::~VirtualMemoryReservation() { Release(); }

size_t VirtualMemoryReservation::PageSize()
{
    static const size_t page = [] {
        const long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<size_t>(size) : size_t(4096);
    }();
    return page;
}

bool VirtualMemoryReservation::Reserve(size_t bytes)
{
    const size_t size = RoundUpToPages(bytes);
    if (m_pBase != nullptr || size == 0)
        return false;
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return false;
    m_pBase = p;
    m_nReserved = size;
    m_nCommitted = 0;
    return true;
}

bool VirtualMemoryReservation::Commit(size_t bytes)
{
    const size_t size = RoundUpToPages(bytes);
    if (m_pBase == nullptr || (size == 0 && bytes != 0) || size > m_nReserved)
        return false;
    auto* base = static_cast<unsigned char*>(m_pBase);
    if (size > m_nCommitted) {
        if (mprotect(base + m_nCommitted, size - m_nCommitted, PROT_READ | PROT_WRITE) != 0)
            return false;
    } else if (size < m_nCommitted) {
        // The pages go back to the system first, so that a later commit starts from zeros.
        unsigned char* tail = base + size;
        const size_t tailBytes = m_nCommitted - size;
        if (madvise(tail, tailBytes, MADV_DONTNEED) != 0 || mprotect(tail, tailBytes, PROT_NONE) != 0)
            return false;
    }
    m_nCommitted = size;
    return true;
}

void VirtualMemoryReservation::Release()
{
    if (m_pBase != nullptr)
        munmap(m_pBase, m_nReserved);
    m_pBase = nullptr;
    m_nReserved = 0;
    m_nCommitted = 0;
}
