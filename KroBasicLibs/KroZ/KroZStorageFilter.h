#pragma once
// A pass-through storage: every operation goes to the wrapped storage, and the filter keeps its
// own copy of the position in step with it. The wrapped storage is not owned.

#include <cstdint>

#include "KroZStorage.h"

class KroZStorageFilter : public KroZStorage {
public:
    // Takes over the wrapped storage's current marker.
    explicit KroZStorageFilter(KroZStorage* pStorage);

    int32_t GetType() const override;
    // Positioning is the wrapped storage's, seeking from the end included.
    int16_t SetMarker(int32_t offset, EStorageFrom from) override;
    // The own copy of the position; -10004 as the value without a wrapped storage.
    int32_t GetMarker() const override;
    int16_t SetLength(int32_t length) override;
    int32_t GetLength() const override;  // 0 without a wrapped storage
    int16_t Write(void const* pSrc, int32_t& count) override;
    int16_t Read(void* pDst, int32_t& count) override;
    int16_t Flush() override;
    int32_t GetAttribute() const override;  // 0 without a wrapped storage

private:
    // A failing or clamping operation may still have moved the wrapped storage: follow it.
    void Resync();

    KroZStorage* m_pStorage;
};
