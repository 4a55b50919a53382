#pragma once
// Helpers shared by the storage tests.

#include <cstdint>
#include <vector>

#include "KroZMem.h"
#include "KroZStorage.h"
#include "KroZStorageMemory.h"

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

// A growable storage that counts the calls a wrapper makes on it and reports its destruction.
class StorageProbe : public KroZStorageMemoryWrite {
public:
    explicit StorageProbe(std::vector<uint8_t> const& content = {}, bool* pDestroyed = nullptr)
        : m_pDestroyed(pDestroyed)
    {
        int32_t n = static_cast<int32_t>(content.size());
        if (n > 0) {
            KroZStorageMemoryWrite::Write(content.data(), n);
            KroZStorageMemoryWrite::SetMarker(0, EStorageFrom_Begin);
        }
    }
    ~StorageProbe() override
    {
        if (m_pDestroyed != nullptr) {
            *m_pDestroyed = true;
        }
    }
    int16_t Read(void* pDst, int32_t& count) override
    {
        ++m_nReads;
        return KroZStorageMemoryWrite::Read(pDst, count);
    }
    int16_t Write(void const* pSrc, int32_t& count) override
    {
        ++m_nWrites;
        m_WriteSizes.push_back(count);
        return KroZStorageMemoryWrite::Write(pSrc, count);
    }
    int16_t SetMarker(int32_t offset, EStorageFrom from) override
    {
        ++m_nSeeks;
        return KroZStorageMemoryWrite::SetMarker(offset, from);
    }
    int32_t GetLength() const override
    {
        return m_nFailedLength != 0 ? m_nFailedLength : KroZStorageMemoryWrite::GetLength();
    }
    int32_t Calls() const { return m_nReads + m_nWrites + m_nSeeks; }

    int32_t m_nReads = 0;
    int32_t m_nWrites = 0;
    int32_t m_nSeeks = 0;
    int32_t m_nFailedLength = 0;  // when set, GetLength answers this failure status
    std::vector<int32_t> m_WriteSizes;

private:
    bool* m_pDestroyed;
};

// count bytes 0, 1, 2, ... (mod 251, so blocks do not repeat on power-of-two boundaries).
inline std::vector<uint8_t> StoragePattern(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(i % 251);
    }
    return bytes;
}
