#pragma once
// Storages whose bytes live in memory, so that readers and writers work on a block exactly as on
// a file: a read-only view of somebody else's block, a view that can write and later own its
// block, a caller's fixed block read and written in place, and a growable owned block.
//
// None of them locks anything. A view does not protect the viewed block: its owner keeps it
// alive and unchanged while the view is in use.

#include <cstdint>

#include "KroZCacheManKey.h"
#include "KroZStorage.h"

// Owned raw bytes from the engine allocator.
class KroZStorageMemoryBlock {
public:
    KroZStorageMemoryBlock() = default;
    KroZStorageMemoryBlock(KroZStorageMemoryBlock const&) = delete;
    KroZStorageMemoryBlock& operator=(KroZStorageMemoryBlock const&) = delete;
    ~KroZStorageMemoryBlock() { Release(); }

    // A zero-filled block of bytes (> 0) holding the first keepBytes of pOld; false, with
    // nothing changed, when memory is short.
    bool Replace(int64_t bytes, uint8_t const* pOld, int32_t keepBytes);
    void Release();
    void Swap(KroZStorageMemoryBlock& other);
    uint8_t* Get() const { return m_p; }

private:
    uint8_t* m_p = nullptr;
};

// Read-only view of a block owned elsewhere (kind 6, attributes 0xA1).
class KroZStorageMemBrowse : public KroZStorage {
public:
    // A null pointer with a non-zero length views nothing (length 0).
    KroZStorageMemBrowse(void const* pBuffer, uint32_t length);

    int32_t GetType() const override;
    int16_t SetLength(int32_t length) override;  // -10603: a view's length is the block's
    // Cut at the end of the block; -10605 (count 0) with the marker at or past the end.
    int16_t Read(void* pDst, int32_t& count) override;
    int32_t GetAttribute() const override;
    // The own key when it is set; otherwise the base answer (-1).
    int16_t GetCacheManKey(KroZCacheManKey* pKey) const override;

    // Re-aims the view; the marker stays, clamped into a shorter length.
    virtual void SetBuffer(void const* pBuffer, int32_t length);
    virtual uint8_t const* GetBuffer() const;

    // Names the viewed content; empty until the holder of the view fills it (an embedded image
    // takes the key of the storage that holds it).
    KroZCacheManKey m_CacheManKey;

protected:
    uint8_t* m_pBuffer;
};

// A view that writes inside its length and owns a block of its own once its length is set
// (kind 7, attributes 0xE3).
class KroZStorageMemory : public KroZStorageMemBrowse {
public:
    KroZStorageMemory(void* pBuffer, int32_t length);
    ~KroZStorageMemory() override;

    int32_t GetType() const override;
    // Moves the content to an owned, zero-filled block of the new length; the caller's block is
    // left untouched. -10603 for a negative length or when memory is short.
    int16_t SetLength(int32_t length) override;
    // Never changes the length; -10605 (count 0) with the marker at or past the end.
    int16_t Write(void const* pSrc, int32_t& count) override;
    int32_t GetAttribute() const override;

    // Releases an owned block and empties the storage; a viewed block is left as it is.
    void purgeBuffer();

private:
    KroZStorageMemoryBlock m_Owned;
};

// A caller's fixed block read and written in place (kind 0, attributes 0xE3). A transfer that
// runs past the length moves the part that fits and answers -10602 (read) or -10601 (write).
class KroZMemoryStorage : public KroZStorage {
public:
    KroZMemoryStorage();
    KroZMemoryStorage(void* pBuffer, int32_t length);

    int16_t Read(void* pDst, int32_t& count) override;
    int16_t Write(void const* pSrc, int32_t& count) override;
    // The block is the caller's and cannot grow: a length beyond it is -10603, nothing changed.
    int16_t SetLength(int32_t length) override;

    virtual void SetBuffer(void* pBuffer, int32_t length);
    virtual uint8_t* GetBuffer();

private:
    // Clamps count to what lies before the end; beyondStatus when it had to.
    int16_t Span(int32_t& count, int16_t beyondStatus) const;

    uint8_t* m_pBuffer;
    int32_t m_nBlockBytes;  // size of the caller's block, the bound of every length
};

// A growable block owned by the storage, grown in whole steps (kind 8, attributes 0xE3).
// Seeking from the end adds the offset to the length; out of range is clamped with -10001.
class KroZStorageMemoryWrite : public KroZStorage {
public:
    static constexpr int32_t kBlockBytes = 153600;

    KroZStorageMemoryWrite();

    int32_t GetType() const override;
    int16_t SetMarker(int32_t offset, EStorageFrom from) override;
    int32_t GetMarker() const override;
    // Growing reallocates and zero-fills; shrinking keeps the block and the marker. -10603 for a
    // negative length, -10003 when memory is short (nothing changes).
    int16_t SetLength(int32_t length) override;
    int32_t GetLength() const override;
    // -10605 (count 0) with the marker at or past the length.
    int16_t Read(void* pDst, int32_t& count) override;
    // Grows the block as needed; -10003 (count 0, nothing written) when it cannot.
    int16_t Write(void const* pSrc, int32_t& count) override;
    int32_t GetAttribute() const override;
    uint8_t* GetDataPtr(int32_t* pRemainBytes) override;

    // Capacity of the first block (0 or less: whole steps of the first write).
    void SetEstimateSize(int32_t bytes);
    uint8_t* GetPointer() const;
    // Cuts the block to exactly the length.
    void Shrink();

private:
    // Makes the block at least needBytes large, in whole steps, keeping the content.
    bool Grow(int64_t needBytes);

    // The base fields hold the marker and the length: the highest position written, or the
    // length last set.
    KroZStorageMemoryBlock m_Block;
    int32_t m_nCapacity;
    int32_t m_nBlocks;  // steps of the last growth
    int32_t m_nEstimateSize;
};
