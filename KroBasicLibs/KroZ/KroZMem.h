#pragma once
// Raw memory of the engine: aligned blocks, a shared scratch block for short-lived work areas
// and the check code of stored memory blocks.

#include <cstddef>
#include <cstdint>

#include "KroZSemaphoreX.h"

// Where the engine's buffers get their raw blocks. Tests install their own to simulate memory
// pressure; the default is the C library's allocator.
class KroZMemAllocator {
public:
    virtual ~KroZMemAllocator() = default;
    // One attempt; null when the memory is not available. alignment is a power of two.
    virtual void* Alloc(size_t bytes, size_t alignment) noexcept;
    virtual void Free(void* p) noexcept;
};

class KroZMem {
public:
    static constexpr int32_t kTmpMemSize = 4096;

    // Returns p with (p + offset) a multiple of alignment and [p, p + size) inside the raw block,
    // which is stored in *ppRaw; the caller frees the raw block, never p. Below alignment 2 the
    // raw block itself is returned. Null when the memory is not available or the size overflows.
    static void* AllocAligned(void** ppRaw, size_t size, size_t alignment, size_t offset);
    static void FreeAligned(void* pRaw);

    // Lends the scratch block for sizes up to kTmpMemSize while nobody else has it, otherwise
    // allocates; null for a negative size or when memory is short. Give it back with FreeTemp.
    static unsigned char* AllocTemp(int32_t size);
    static void FreeTemp(unsigned char* p);

    // XOR of the whole 32-bit words of the data.
    static int32_t CalcCheckCode(void const* pData, int32_t length);

    // Raw blocks of every buffer pass through these.
    static void* Alloc(size_t bytes, size_t alignment);
    static void Free(void* p);
    // Installs an allocator (null restores the default) and returns the previous one. Not meant
    // to be switched while other threads allocate.
    static KroZMemAllocator* SetAllocator(KroZMemAllocator* pAllocator);

    static KroZSemaphoreX m_Sem;  // guards the three scratch-block fields below
    static unsigned char* m_pTmpMem;
    static bool m_bLocalMemUse;

private:
    alignas(std::max_align_t) static unsigned char m_TmpMem[kTmpMemSize];
};

extern KroZMem theKroZMem;
