#include "KroZMem.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

KroZMemAllocator g_DefaultAllocator;
std::atomic<KroZMemAllocator*> g_pAllocator{&g_DefaultAllocator};

bool AddSizes(size_t a, size_t b, size_t* pSum)
{
    return !__builtin_add_overflow(a, b, pSum);
}

}  // namespace

KroZMem theKroZMem;
KroZSemaphoreX KroZMem::m_Sem;
unsigned char* KroZMem::m_pTmpMem = nullptr;
bool KroZMem::m_bLocalMemUse = false;
alignas(std::max_align_t) unsigned char KroZMem::m_TmpMem[KroZMem::kTmpMemSize];

void* KroZMemAllocator::Alloc(size_t bytes, size_t alignment) noexcept
{
    if (alignment <= alignof(std::max_align_t)) {
        return std::malloc(bytes);
    }
    // aligned_alloc wants a size that is a multiple of the alignment.
    size_t rounded = 0;
    if (!AddSizes(bytes, alignment - 1, &rounded)) {
        return nullptr;
    }
    return std::aligned_alloc(alignment, rounded & ~(alignment - 1));
}

void KroZMemAllocator::Free(void* p) noexcept
{
    std::free(p);
}

void* KroZMem::Alloc(size_t bytes, size_t alignment)
{
    return g_pAllocator.load(std::memory_order_acquire)->Alloc(bytes, alignment);
}

void KroZMem::Free(void* p)
{
    if (p != nullptr) {
        g_pAllocator.load(std::memory_order_acquire)->Free(p);
    }
}

KroZMemAllocator* KroZMem::SetAllocator(KroZMemAllocator* pAllocator)
{
    return g_pAllocator.exchange(pAllocator != nullptr ? pAllocator : &g_DefaultAllocator,
                                 std::memory_order_acq_rel);
}

void* KroZMem::AllocAligned(void** ppRaw, size_t size, size_t alignment, size_t offset)
{
    if (alignment < 2) {
        *ppRaw = Alloc(size, 1);
        return *ppRaw;
    }
    offset %= alignment;
    // Room to move up to the next boundary and then past it by (alignment - offset).
    size_t total = 0;
    if (!AddSizes(size, 2 * alignment - offset, &total)) {
        *ppRaw = nullptr;
        return nullptr;
    }
    *ppRaw = Alloc(total, 1);
    if (*ppRaw == nullptr) {
        return nullptr;
    }
    uintptr_t raw = reinterpret_cast<uintptr_t>(*ppRaw);
    uintptr_t rounded = (raw + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    return static_cast<unsigned char*>(*ppRaw) + (rounded - raw) + (alignment - offset);
}

void KroZMem::FreeAligned(void* pRaw)
{
    Free(pRaw);
}

unsigned char* KroZMem::AllocTemp(int32_t size)
{
    if (size < 0) {
        return nullptr;
    }
    {
        KroZStBlock<KroZSemaphoreX> lock(&m_Sem, 0, nullptr, 1);
        if (!m_bLocalMemUse && size <= kTmpMemSize) {
            m_bLocalMemUse = true;
            if (m_pTmpMem == nullptr) {
                m_pTmpMem = m_TmpMem;
            }
            return m_pTmpMem;
        }
    }
    return new (std::nothrow) unsigned char[size];
}

void KroZMem::FreeTemp(unsigned char* p)
{
    {
        KroZStBlock<KroZSemaphoreX> lock(&m_Sem, 0, nullptr, 1);
        if (m_bLocalMemUse && p == m_pTmpMem) {
            m_bLocalMemUse = false;
            return;
        }
    }
    delete[] p;
}

int32_t KroZMem::CalcCheckCode(void const* pData, int32_t length)
{
    auto const* pBytes = static_cast<unsigned char const*>(pData);
    // Eight words at a time in four 64-bit lanes; folding the lanes gives the same XOR of 32-bit
    // words, several times faster over whole blocks.
    uint64_t lanes[4] = {0, 0, 0, 0};
    int32_t i = 0;
    for (; i + 32 <= length; i += 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t word = 0;
            std::memcpy(&word, pBytes + i + 8 * k, sizeof(word));
            lanes[k] ^= word;
        }
    }
    const uint64_t folded = lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3];
    uint32_t code = static_cast<uint32_t>(folded) ^ static_cast<uint32_t>(folded >> 32);
    for (; i + 4 <= length; i += 4) {
        uint32_t word = 0;
        std::memcpy(&word, pBytes + i, sizeof(word));
        code ^= word;
    }
    return static_cast<int32_t>(code);
}
