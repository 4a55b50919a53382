#pragma once
// Address space reserved once and made usable piece by piece. A reservation costs no memory; the
// committed prefix is what may be touched, and giving part of it back returns its pages to the
// system at once. Memory inside a reservation never moves, so pointers into it stay valid while
// the committed size grows and shrinks.

#include <cstddef>

class VirtualMemoryReservation {
public:
    VirtualMemoryReservation() = default;
    ~VirtualMemoryReservation();
    VirtualMemoryReservation(const VirtualMemoryReservation&) = delete;
    VirtualMemoryReservation& operator=(const VirtualMemoryReservation&) = delete;

    // Reserves bytes (rounded up to whole pages) of inaccessible address space; false when the
    // system refuses, when the size is 0 or when this object already holds a reservation.
    bool Reserve(size_t bytes);
    // Makes the first bytes (rounded up to whole pages) readable and writable and gives the pages
    // beyond back (their contents are lost, and read as zeros once committed again). False, with
    // nothing changed, beyond the reservation or when the system refuses the memory.
    bool Commit(size_t bytes);
    // Gives the whole reservation back.
    void Release();

    void* Base() const { return m_pBase; }
    size_t ReservedBytes() const { return m_nReserved; }
    size_t CommittedBytes() const { return m_nCommitted; }

    static size_t PageSize();

private:
    void* m_pBase = nullptr;
    size_t m_nReserved = 0;
    size_t m_nCommitted = 0;
};
