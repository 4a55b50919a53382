#pragma once
// The buffers of ended fork reads, kept for the next reads. A fresh buffer of a few MiB is mapped
// anew and page-faulted in on every read, which costs about as much as reading the bytes; a kept
// one is already there. A read hands its buffer back only once it is no longer pending, so no
// buffer is given out while a read may still write into it. The storages share one keeper for
// the process, so a file opened after another one finds its buffers ready.
//
// Safe to use from several threads.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <array>
#include <mutex>

#include "KroZBuffer.h"

class KroYStorageFileReadBuffers {
public:
    using Buffer = std::unique_ptr<KroZBuffer<uint8_t>>;

    explicit KroYStorageFileReadBuffers(size_t keptBuffers = 2) : m_nKept(std::min(keptBuffers, kMaxKeptBuffers)) {}

    // The keeper of the storages: enough buffers for a sequential reader's four slots.
    static std::shared_ptr<KroYStorageFileReadBuffers> const& Shared();

    // A new buffer of size bytes; null, or a buffer without an array, when memory is short or the
    // size is not positive.
    static Buffer New(int32_t size);
    // The smallest kept buffer of at least size bytes, else New.
    Buffer Take(int32_t size);
    // Keeps the buffer for a later Take; when enough are kept already, the smallest goes. A buffer
    // of more than kLargestKeptBytes is not kept.
    void Give(Buffer buffer);
    // Frees every kept buffer.
    void Release();

    static constexpr int32_t kLargestKeptBytes = 8 << 20;

private:
    static constexpr size_t kMaxKeptBuffers = 4;

    const size_t m_nKept;
    std::mutex m_mutex;  // guards m_Kept
    std::array<Buffer, kMaxKeptBuffers> m_Kept;  // entries from m_nKept on, and empty ones, hold null
};
