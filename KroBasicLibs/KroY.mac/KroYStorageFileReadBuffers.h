#pragma once
// The buffers of a storage's ended fork reads, kept for its next reads. A fresh buffer of a few
// MiB is mapped anew and page-faulted in on every read, which costs about as much as reading the
// bytes; a kept one is already there. A read hands its buffer back only once it is no longer
// pending, so no buffer is given out while a read may still write into it.
//
// Shared by a storage and its reads; safe to use from several threads.

#include <cstdint>
#include <memory>
#include <array>
#include <mutex>

#include "KroZBuffer.h"

class KroYStorageFileReadBuffers {
public:
    using Buffer = std::unique_ptr<KroZBuffer<uint8_t>>;

    // A new buffer of size bytes; null, or a buffer without an array, when memory is short or the
    // size is not positive.
    static Buffer New(int32_t size);
    // The smallest kept buffer of at least size bytes, else New.
    Buffer Take(int32_t size);
    // Keeps the buffer for a later Take; when enough are kept already, the smallest goes.
    void Give(Buffer buffer);
    // Frees every kept buffer.
    void Release();

private:
    // A sequential reader retires one read per read-ahead it starts, so two kept buffers cover it.
    static constexpr size_t kKeptBuffers = 2;

    std::mutex m_mutex;  // guards m_Kept
    std::array<Buffer, kKeptBuffers> m_Kept;  // empty entries hold null
};
