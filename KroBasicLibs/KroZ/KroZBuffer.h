#pragma once
// Owned arrays with explicit allocation and release, a retry policy for failed allocations (the
// engine runs close to the memory limit on large raw images) and global byte statistics.
//
// A buffer is not locked: its owner serialises access. Only the statistics counter and the
// class-wide settings are shared between threads.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "KroZDebug.h"
#include "KroZInterlockedCounter.h"
#include "KroZMem.h"

class KroZBufferBase {
public:
    // Bytes and live heap arrays of every buffer.
    static KroZInterlockedCounter<long long> m_AllocatedMemoryBytes;
    // Retry count copied into buffers constructed afterwards; 0 fails at once.
    static std::atomic<int32_t> m_FailAllocRetryCntDefault;

    // -1 for a negative count (nothing changes), otherwise 0.
    static int16_t SetFailAllocRetryCntDefault(int32_t count);
    // Called after an allocation that needed retries or failed.
    static void RetryReportFunc(int32_t retries, size_t bytes, uint8_t bFailed);
    static void SubAllocatedMemoryBytes(size_t bytes);

    // Seams for tests: the pause between attempts (default: sleep the thread) and an observer of
    // RetryReportFunc (default: none). Each setter returns the previous function; null restores
    // the default. Not meant to be switched while other threads allocate.
    using RetrySleepFunc = int32_t (*)(int32_t milliseconds);
    using RetryObserverFunc = void (*)(int32_t retries, size_t bytes, uint8_t bFailed);
    static RetrySleepFunc SetRetrySleep(RetrySleepFunc pSleep);
    static RetryObserverFunc SetRetryObserver(RetryObserverFunc pObserver);

protected:
    // Runs up to retryCnt + 1 attempts, counting the bytes before each and removing them after
    // a failed one, pausing 10, 20, 30 ... ms in between. Returns the first non-null attempt.
    template <class Attempt>
    static void* AllocateWithRetry(size_t bytes, int32_t retryCnt, Attempt attempt)
    {
        void* p = nullptr;
        int32_t retries = 0;
        int32_t delay = 0;
        for (;;) {
            m_AllocatedMemoryBytes.Add(static_cast<long long>(bytes));
            p = attempt();
            if (p != nullptr) {
                break;
            }
            m_AllocatedMemoryBytes.Sub(static_cast<long long>(bytes));
            if (retries >= retryCnt) {
                break;
            }
            delay += 10;
            RetrySleep(delay);
            ++retries;
        }
        if (retries > 0 || p == nullptr) {
            RetryReportFunc(retries, bytes, p == nullptr);
        }
        return p;
    }
    static void RetrySleep(int32_t milliseconds);
    // Byte size of count elements; false when it does not fit in size_t.
    static bool ByteSize(int32_t count, size_t elementSize, size_t* pBytes);
};

// An owned array of T. A buffer is empty, owns its array, or points at an array it has given
// away (Detach); only an owned array is freed by the destructor and by the next NewFunc.
template <class T>
class KroZBuffer : public KroZBufferBase {
public:
    KroZBuffer() = default;
    // Copies the valid elements; the copy is empty when memory stays short.
    KroZBuffer(KroZBuffer const& other) : m_FailAllocRetryCnt(other.m_FailAllocRetryCnt)
    {
        CopyElementsFrom(other);
    }
    KroZBuffer& operator=(KroZBuffer const& other)
    {
        if (this != &other) {
            m_FailAllocRetryCnt = other.m_FailAllocRetryCnt;
            CopyElementsFrom(other);
        }
        return *this;
    }

    // Frees the array (whatever the own flag says; see the bound pointer) and empties the
    // buffer; -1 when there is no array.
    virtual int32_t DeleteFunc()
    {
        if (m_pBuffer == nullptr) {
            return -1;
        }
        if (BoundPointerAllowsRelease()) {
            DestroyElements(m_pBuffer, m_BufferSize);
            KroZMem::Free(m_pBuffer);
            m_AllocatedMemoryBytes.Sub(static_cast<long long>(CountedBytes()));
        }
        Empty();
        return 0;
    }

    // Replaces the array with count default-initialised elements; null for a count below 1 or
    // when every attempt failed (the buffer is then empty).
    virtual T* NewFunc(int32_t count, uint8_t bOwn)
    {
        ReleaseOwned();
        size_t bytes = 0;
        if (count >= 1 && ByteSize(count, sizeof(T), &bytes)) {
            m_pBuffer = static_cast<T*>(AllocateWithRetry(
                bytes, m_FailAllocRetryCnt, [count] { return static_cast<void*>(AllocArray(count)); }));
            m_BufferSize = m_pBuffer != nullptr ? count : 0;
        }
        return Allocated(bOwn);
    }

    virtual ~KroZBuffer() { ReleaseOwned(); }

    // Hands the array to the caller, who frees it with FreeDetached; the buffer keeps pointing at
    // it but will not free it, and its bytes leave the statistics. Null when not owned.
    virtual T* Detach()
    {
        if (m_pBuffer == nullptr || m_bFreeOnDestract == 0) {
            return nullptr;
        }
        m_bFreeOnDestract = 0;
        m_AllocatedMemoryBytes.Sub(static_cast<long long>(CountedBytes()));
        return m_pBuffer;
    }

    // Releases an array handed out by Detach.
    static void FreeDetached(T* p, int32_t count)
    {
        if (p != nullptr) {
            DestroyElements(p, count);
            KroZMem::Free(p);
        }
    }

    // Binds an external pointer to the array: it receives the array after every allocation, and
    // whoever clears it takes the array over (a release then leaves the array alone).
    void SetBindPointer(T** ppBind)
    {
        m_pBindPointer = ppBind;
        if (m_pBindPointer != nullptr) {
            *m_pBindPointer = m_pBuffer;
        }
    }

    // Elements users may work with: the count, limited by m_ValidSize when that is set.
    int32_t GetCount() const
    {
        return (m_ValidSize >= 0 && m_ValidSize <= m_BufferSize) ? m_ValidSize : m_BufferSize;
    }
    T* GetBuffer() const { return m_pBuffer; }

    T* m_pBuffer = nullptr;
    int32_t m_BufferSize = 0;
    uint8_t m_bFreeOnDestract = 1;
    T** m_pBindPointer = nullptr;
    int32_t m_FailAllocRetryCnt = m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    int32_t m_ValidSize = -1;

protected:
    static T* AllocArray(int32_t count)
    {
        void* pRaw = KroZMem::Alloc(static_cast<size_t>(count) * sizeof(T), alignof(T));
        if (pRaw == nullptr) {
            return nullptr;
        }
        T* p = ConstructElements(pRaw, count);
        if (p == nullptr) {
            KroZMem::Free(pRaw);
        }
        return p;
    }

    // Default-initialises count elements in place; null (nothing left constructed) when an
    // element constructor throws, so no exception leaves the buffer.
    static T* ConstructElements(void* pRaw, int32_t count)
    {
        T* p = static_cast<T*>(pRaw);
        int32_t built = 0;
        try {
            for (; built < count; ++built) {
                ::new (static_cast<void*>(p + built)) T;
            }
        } catch (...) {
            DestroyElements(p, built);
            return nullptr;
        }
        return p;
    }

    static void DestroyElements(T* p, int32_t count)
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int32_t i = 0; i < count; ++i) {
                p[i].~T();
            }
        }
    }

    size_t CountedBytes() const { return static_cast<size_t>(m_BufferSize) * sizeof(T); }

    bool BoundPointerAllowsRelease() const
    {
        return m_pBindPointer == nullptr || *m_pBindPointer != nullptr;
    }

    // Frees an owned array and forgets a given-away one.
    void ReleaseOwned()
    {
        if (m_bFreeOnDestract != 0) {
            DeleteFunc();
        } else {
            Empty();
        }
    }

    void Empty()
    {
        m_pBuffer = nullptr;
        m_BufferSize = 0;
        if (m_pBindPointer != nullptr) {
            *m_pBindPointer = nullptr;
        }
        m_ValidSize = -1;
    }

    // Common tail of every NewFunc.
    T* Allocated(uint8_t bOwn)
    {
        if (m_pBuffer == nullptr) {
            m_BufferSize = 0;
        }
        if (m_pBindPointer != nullptr) {
            *m_pBindPointer = m_pBuffer;
        }
        m_bFreeOnDestract = bOwn;
        m_ValidSize = -1;
        return m_pBuffer;
    }

    void CopyElementsFrom(KroZBuffer const& other)
    {
        int32_t count = other.GetCount();
        T* p = NewFunc(count, 1);
        if (p != nullptr) {
            std::copy(other.m_pBuffer, other.m_pBuffer + count, p);
        }
    }
};

// Default alignment (0: chosen by size) and alignment offset of new aligned buffers.
int32_t KroZBufferAligned_GetDefAlignment();
int32_t KroZBufferAligned_GetDefAlignOffset();

// A buffer that keeps arrays of up to N bytes inside the object (no heap, no statistics) and
// puts larger ones in aligned heap blocks: 16-byte aligned, 256 above 4095 bytes, unless the
// alignment is set (1 also allows the inline storage).
template <class T, int N>
class KroZBufferAligned : public KroZBuffer<T> {
    using Base = KroZBuffer<T>;

public:
    KroZBufferAligned() = default;
    KroZBufferAligned(KroZBufferAligned const& other) : Base()
    {
        this->m_FailAllocRetryCnt = other.m_FailAllocRetryCnt;
        this->CopyElementsFrom(other);
    }
    KroZBufferAligned& operator=(KroZBufferAligned const& other)
    {
        if (this != &other) {
            this->m_FailAllocRetryCnt = other.m_FailAllocRetryCnt;
            this->CopyElementsFrom(other);
        }
        return *this;
    }

    ~KroZBufferAligned() override { this->ReleaseOwned(); }

    T* NewFunc(int32_t count, uint8_t bOwn) override
    {
        this->ReleaseOwned();
        m_pRawBuffer = nullptr;
        size_t bytes = 0;
        if (count >= 1 && KroZBufferBase::ByteSize(count, sizeof(T), &bytes)) {
            if (UsesInline(bytes)) {
                this->m_pBuffer = Base::ConstructElements(m_InlineBuffer, count);
            } else {
                this->m_pBuffer = static_cast<T*>(KroZBufferBase::AllocateWithRetry(
                    bytes, this->m_FailAllocRetryCnt, [this, bytes, count] { return AllocHeap(bytes, count); }));
            }
            this->m_BufferSize = this->m_pBuffer != nullptr ? count : 0;
        }
        return this->Allocated(bOwn);
    }

    int32_t DeleteFunc() override
    {
        if (this->m_pBuffer == nullptr) {
            return -1;
        }
        if (this->BoundPointerAllowsRelease()) {
            if (m_pRawBuffer != nullptr) {
                Base::DestroyElements(this->m_pBuffer, this->m_BufferSize);
                KroZMem::FreeAligned(m_pRawBuffer);
                KroZBufferBase::m_AllocatedMemoryBytes.Sub(static_cast<long long>(this->CountedBytes()));
            } else if (IsInline()) {
                Base::DestroyElements(this->m_pBuffer, this->m_BufferSize);
            } else {
                KroZDebug::Assert(0, "KroBasicLibs/KroZ/KroZBuffer", 1123,
                                  "KroZBufferAligned::DeleteFunc() : ここが呼ばれることはありません。");
            }
        }
        m_pRawBuffer = nullptr;
        this->Empty();
        return 0;
    }

    // An array in an aligned heap block stays with the buffer (null): the caller could not free
    // it. An inline array is moved to a heap array first, so the caller never receives storage
    // that lives inside this object; null, with the buffer unchanged, when memory is short.
    T* Detach() override
    {
        if (this->m_pBuffer == nullptr || this->m_bFreeOnDestract == 0 || m_pRawBuffer != nullptr) {
            return nullptr;
        }
        T* pHeap = Base::AllocArray(this->m_BufferSize);
        if (pHeap == nullptr) {
            return nullptr;
        }
        std::copy(this->m_pBuffer, this->m_pBuffer + this->m_BufferSize, pHeap);
        Base::DestroyElements(this->m_pBuffer, this->m_BufferSize);
        this->m_pBuffer = pHeap;
        this->m_bFreeOnDestract = 0;
        if (this->m_pBindPointer != nullptr) {
            *this->m_pBindPointer = pHeap;
        }
        return pHeap;
    }

    bool IsInline() const
    {
        return static_cast<void const*>(this->m_pBuffer) == static_cast<void const*>(m_InlineBuffer);
    }

    void* m_pRawBuffer = nullptr;
    int32_t m_nAlignment = KroZBufferAligned_GetDefAlignment();
    int32_t m_nAlignOffset = KroZBufferAligned_GetDefAlignOffset();

private:
    // Chooses (and keeps) the alignment by size; true when the inline storage serves.
    bool UsesInline(size_t bytes)
    {
        if (m_nAlignment == 0) {
            if (bytes > 4095) {
                m_nAlignment = 256;
            } else if (bytes <= static_cast<size_t>(N)) {
                return true;
            } else {
                m_nAlignment = 16;
            }
            return false;
        }
        return m_nAlignment == 1 && bytes <= static_cast<size_t>(N);
    }

    void* AllocHeap(size_t bytes, int32_t count)
    {
        size_t alignment = std::max(static_cast<size_t>(std::max(m_nAlignment, 1)), alignof(T));
        void* pRaw = nullptr;
        void* p = KroZMem::AllocAligned(&pRaw, bytes, alignment, static_cast<size_t>(std::max(m_nAlignOffset, 0)));
        if (p == nullptr) {
            KroZMem::FreeAligned(pRaw);
            return nullptr;
        }
        T* pElements = Base::ConstructElements(p, count);
        if (pElements == nullptr) {
            KroZMem::FreeAligned(pRaw);
            return nullptr;
        }
        m_pRawBuffer = pRaw;
        return pElements;
    }

    alignas(T) unsigned char m_InlineBuffer[N];
};
