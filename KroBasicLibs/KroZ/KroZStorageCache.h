#pragma once
// A read buffer in front of another storage: single bytes are served from memory, and the
// wrapped storage is read one block at a time. Writes go into the buffer and are written back
// when the buffer moves on, on Flush and at the end.
//
// Nothing here locks: one thread uses a cache at a time.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZStorage.h"

class KroZStorageCache : public KroZStorage {
public:
    // sizeKiB: -1 the wrapped storage's whole length, 0 no buffer (every call passes through).
    // The first block is loaded from the wrapped storage's current position. With bAutoDelete
    // the wrapped storage is destroyed with the cache.
    KroZStorageCache(KroZStorage* pStorage, int32_t sizeKiB, bool bAutoDelete);
    // With auto-delete: writes back and destroys the wrapped storage. Otherwise leaves it
    // written back and positioned just behind the last byte taken.
    ~KroZStorageCache() override;

    int32_t GetType() const override;
    // From the end: the wrapped length minus the offset; clamped to [0, length]. Moving inside
    // the buffer touches nothing else; leaving it writes back and loads from the target.
    int16_t SetMarker(int32_t offset, EStorageFrom from) override;
    int32_t GetMarker() const override;
    int16_t SetLength(int32_t length) override;
    // The wrapped storage's length (0 without one); bytes still in the buffer beyond it are
    // not counted until written back.
    int32_t GetLength() const override;
    // Delivers what is left when fewer bytes remain (status 0); -10605 when none do.
    int16_t Read(void* pDst, int32_t& count) override;
    // Can extend the data only up to the end of the buffer holding the last block (-10601).
    int16_t Write(void const* pSrc, int32_t& count) override;
    int16_t Flush() override;
    int32_t GetAttribute() const override;

    bool HasCache() const;
    bool GetAutoDelete() const { return m_bAutoDelete; }
    void SetAutoDelete(bool bAutoDelete) { m_bAutoDelete = bAutoDelete; }
    // The next byte (0-255) or -1 at the end of the data or on a failed reload.
    int32_t GetC();
    // Writes a changed buffer back without flushing the wrapped storage.
    bool SaveToStorage();
    // Writes back, then loads the block at the wrapped storage's current position. False when
    // nothing could be loaded.
    bool LoadFromStorage();
    // Replaces the wrapped storage and returns the previous one, which the caller now owns.
    KroZStorage* Attach(KroZStorage* pStorage, bool bAutoDelete);
    // Leaves the wrapped storage written back and positioned at this position, and hands it to
    // the caller.
    KroZStorage* Detach();
    // Drops the buffer (unsaved changes are discarded) and makes a new, empty one.
    void reserveCacheBuf(int32_t sizeKiB);
    void purgeCacheBuf();

private:
    // Bytes for a size in KiB (-1: the wrapped length); 0 when absurd or unavailable.
    int32_t CapacityFor(int32_t sizeKiB) const;
    void AllocateBuffer(int32_t sizeKiB);
    // The wrapped length, 0 when there is none or it reports a failure.
    int32_t WrappedLength() const;
    // Positions the wrapped storage at this position, after the buffer was written back.
    void HandBackPosition();

    KroZStorage* m_pStorage;
    bool m_bAutoDelete;
    KroZBuffer<uint8_t> m_Buffer;
    int32_t m_nCapacity;
    int32_t m_nBase;    // position in the wrapped storage of the buffer's first byte
    int32_t m_nCursor;  // position inside the buffer
    int32_t m_nSize;    // valid bytes in the buffer
    bool m_bChanged;    // the buffer holds bytes not yet written back
};
