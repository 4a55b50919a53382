#pragma once
// Helpers shared by the storage tests.

#include <cstdint>
#include <vector>

#include "KroZMem.h"
#include "KroZStorage.h"

// While alive, every raw allocation of the engine fails.
class StorageNoMemory {
public:
    StorageNoMemory() : m_pPrev(KroZMem::SetAllocator(&m_Failing)) {}
    ~StorageNoMemory() { KroZMem::SetAllocator(m_pPrev); }
    StorageNoMemory(StorageNoMemory const&) = delete;
    StorageNoMemory& operator=(StorageNoMemory const&) = delete;

private:
    class Failing : public KroZMemAllocator {
    public:
        void* Alloc(size_t, size_t) noexcept override { return nullptr; }
    };
    Failing m_Failing;
    KroZMemAllocator* m_pPrev;
};

// The bytes from the start to the length, read without moving the marker.
inline std::vector<uint8_t> StorageBytes(KroZStorage& s)
{
    int32_t saved = s.GetMarker();
    std::vector<uint8_t> bytes(static_cast<size_t>(s.GetLength() > 0 ? s.GetLength() : 0));
    s.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    int32_t n = static_cast<int32_t>(bytes.size());
    if (n > 0) {
        s.Read(bytes.data(), n);
        bytes.resize(static_cast<size_t>(n));
    }
    s.SetMarker(saved, KroZStorage::EStorageFrom_Begin);
    return bytes;
}
