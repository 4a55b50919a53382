#include "KroYStorageFileReadBuffers.h"

#include <new>
#include <span>

std::shared_ptr<KroYStorageFileReadBuffers> const& KroYStorageFileReadBuffers::Shared()
{
    static const std::shared_ptr<KroYStorageFileReadBuffers> s_shared = std::make_shared<KroYStorageFileReadBuffers>(4);
    return s_shared;
}

KroYStorageFileReadBuffers::Buffer KroYStorageFileReadBuffers::New(int32_t size)
{
    Buffer buffer(new (std::nothrow) KroZBuffer<uint8_t>);
    if (buffer)
        buffer->NewFunc(size, 1);
    return buffer;
}

KroYStorageFileReadBuffers::Buffer KroYStorageFileReadBuffers::Take(int32_t size)
{
    if (size > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Buffer* pBest = nullptr;
        for (Buffer& kept : m_Kept) {
            if (kept && kept->m_BufferSize >= size && (!pBest || kept->m_BufferSize < (*pBest)->m_BufferSize))
                pBest = &kept;
        }
        if (pBest)
            return std::move(*pBest);
    }
    return New(size);
}

void KroYStorageFileReadBuffers::Give(Buffer buffer)
{
    if (!buffer || !buffer->GetBuffer() || buffer->m_BufferSize > kLargestKeptBytes)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    Buffer* pSmallest = nullptr;
    for (Buffer& kept : std::span(m_Kept.data(), m_nKept)) {
        if (!kept || !pSmallest || kept->m_BufferSize < (*pSmallest)->m_BufferSize)
            pSmallest = &kept;
        if (!kept)
            break;
    }
    // The dropped buffer is freed after the lock is let go.
    if (!*pSmallest || (*pSmallest)->m_BufferSize < buffer->m_BufferSize)
        pSmallest->swap(buffer);
}

void KroYStorageFileReadBuffers::Release()
{
    std::array<Buffer, kMaxKeptBuffers> kept;
    std::lock_guard<std::mutex> lock(m_mutex);
    kept.swap(m_Kept);
}
