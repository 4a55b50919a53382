#pragma once
// An owned array of plain records that can change its size and keep its contents, for tables that
// grow as data arrives (the read-pattern analyser's block table). Allocation follows KroZBuffer:
// the same retries and the same byte statistics.

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "KroZBuffer.h"

template <class T>
class KroZBufferRealloc : public KroZBuffer<T> {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "KroZBufferRealloc holds plain records only");
    using Base = KroZBuffer<T>;

public:
    KroZBufferRealloc() = default;
    KroZBufferRealloc(KroZBufferRealloc const& other) : Base(other) {}
    KroZBufferRealloc& operator=(KroZBufferRealloc const& other)
    {
        Base::operator=(other);
        return *this;
    }
    ~KroZBufferRealloc() override = default;

    // Resizes to count elements keeping the first min(old, count); new elements are not
    // initialised. A count below 1 frees the array and answers null. Null with the array
    // unchanged when memory stays short. Only an owned array (or none) can be resized.
    T* ReallocFunc(int32_t count)
    {
        if (count < 1) {
            this->DeleteFunc();
            return nullptr;
        }
        if (this->m_pBuffer != nullptr && this->m_bFreeOnDestract == 0) {
            return nullptr;
        }
        size_t bytes = 0;
        if (!KroZBufferBase::ByteSize(count, sizeof(T), &bytes)) {
            return nullptr;
        }
        T* pNew = static_cast<T*>(KroZBufferBase::AllocateWithRetry(
            bytes, this->m_FailAllocRetryCnt, [bytes] { return KroZMem::Alloc(bytes, alignof(T)); }));
        if (pNew == nullptr) {
            return nullptr;
        }
        int32_t keep = std::min(count, this->m_BufferSize);
        if (keep > 0) {
            std::memcpy(static_cast<void*>(pNew), this->m_pBuffer, static_cast<size_t>(keep) * sizeof(T));
        }
        int32_t validSize = this->m_ValidSize;
        this->DeleteFunc();
        this->m_pBuffer = pNew;
        this->m_BufferSize = count;
        T* p = this->Allocated(1);
        this->m_ValidSize = validSize >= 0 ? std::min(validSize, count) : -1;
        return p;
    }
};
