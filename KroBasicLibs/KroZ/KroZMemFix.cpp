#include "KroZMemFix.h"

#include <bit>
#include <climits>
#include <cstring>
#include <new>

#include "Timing.h"

namespace {
const char* const kSourcePath = "KroBasicLibs/KroZ/KroZMemFix";

// Physical memory kept free when deciding whether to grow.
constexpr long long kKeepFreeBytes = 104857600;
// Bursts of calls closer than this share one free-memory query.
constexpr int32_t kFreeMemRefreshMs = 5;

std::atomic<long long> s_FreeMem{-1};
std::atomic<int32_t> s_PrevTime{0};

int32_t WordsFor(int32_t bits) { return static_cast<int32_t>((static_cast<int64_t>(bits) + 31) / 32); }
}

KroZMemFix::~KroZMemFix() { End(); }

uintptr_t KroZMemFix::BaseOf(void* pArea) const
{
    const auto area = reinterpret_cast<uintptr_t>(pArea);
    if (m_bAlign == 0)
        return area;
    const auto size = static_cast<uintptr_t>(m_nBlockSize);
    return (area + size - 1) / size * size;
}

uintptr_t KroZMemFix::BlockAddress(int index) const
{
    return m_pBase + static_cast<uintptr_t>(index) * static_cast<uintptr_t>(m_nBlockSize);
}

KROZSTATUS KroZMemFix::Init(unsigned int nBlockSize, unsigned int nBlockNum, KroZMemAlloc* pAlloc, unsigned char bAlign)
{
    KroZStBlock<KroZSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    if (m_pArea != nullptr)
        return KROZ_ERR_BLOCK_INIT;
    if (nBlockSize == 0 || nBlockNum == 0 || nBlockSize > INT32_MAX - 3 || nBlockNum > INT32_MAX - 1)
        return KROZ_ERR_BLOCK_INIT;

    m_nUsedNum = 0;
    m_nSearchStart = 0;
    m_nBlockSize = static_cast<int32_t>((nBlockSize + 3) / 4 * 4);
    m_nBlockNum = static_cast<int32_t>(nBlockNum);
    m_bAlign = bAlign;
    m_pAlloc = pAlloc != nullptr ? pAlloc : &m_DefaultAlloc;

    // One spare block lets the aligned base slide up to a block boundary inside the area.
    const unsigned long long blocks = static_cast<unsigned long long>(nBlockNum) + (bAlign != 0 ? 1 : 0);
    m_pArea = m_pAlloc->Alloc(blocks * static_cast<unsigned long long>(m_nBlockSize));
    if (m_pArea != nullptr) {
        m_pBase = BaseOf(m_pArea);
        m_pPrevBase = m_pBase;
        m_pBitmap.reset(new (std::nothrow) uint32_t[static_cast<size_t>(WordsFor(m_nBlockNum))]());
        if (m_pBitmap) {
            m_nBitNum = m_nBlockNum;
            m_nBitWords = WordsFor(m_nBitNum);
            return KROZ_OK;
        }
    }
    EndLocked();
    return KROZ_ERR_BLOCK_INIT;
}

int KroZMemFix::FirstFreeFromSearchStart() const
{
    if (m_nSearchStart < 0 || m_nSearchStart >= m_nBitNum)
        return -1;
    int word = m_nSearchStart / 32;
    uint32_t freeBits = ~m_pBitmap[word] & (0xFFFFFFFFu << (m_nSearchStart % 32));
    while (freeBits == 0) {
        if (++word >= m_nBitWords)
            return -1;
        freeBits = ~m_pBitmap[word];
    }
    const int index = word * 32 + std::countr_zero(freeBits);
    return index < m_nBitNum ? index : -1;
}

int KroZMemFix::FirstFreeFromZero() const
{
    for (int word = 0; word < m_nBitWords; ++word) {
        if (m_pBitmap[word] != 0xFFFFFFFFu) {
            const int index = word * 32 + std::countr_zero(~m_pBitmap[word]);
            return index < m_nBitNum ? index : -1;
        }
    }
    return -1;
}

void* KroZMemFix::Take(int index)
{
    m_pBitmap[index / 32] |= 1u << (index % 32);
    m_nSearchStart = index;
    m_nUsedNum.fetch_add(1, std::memory_order_relaxed);
    void* p = reinterpret_cast<void*>(BlockAddress(index));
    m_pAlloc->BeginAccess(p, static_cast<unsigned long long>(m_nBlockSize));
    return p;
}

void* KroZMemFix::Alloc()
{
    if (m_nUsedNum.load(std::memory_order_relaxed) >= m_nBlockNum.load(std::memory_order_relaxed))
        return nullptr;
    KroZStBlock<KroZSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    if (m_pArea == nullptr)
        return nullptr;
    int index = FirstFreeFromSearchStart();
    if (index < 0)
        index = FirstFreeFromZero();
    if (index < 0) {
        m_nSearchStart = 0;
        return nullptr;
    }
    return Take(index);
}

void KroZMemFix::Free(void* p)
{
    if (p == nullptr || m_nUsedNum.load(std::memory_order_relaxed) <= 0)
        return;
    KroZStBlock<KroZSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    const auto address = reinterpret_cast<uintptr_t>(p);
    if (m_pArea == nullptr || address < m_pBase)
        return;
    const uintptr_t offset = (address - m_pBase) / static_cast<uintptr_t>(m_nBlockSize);
    if (offset >= static_cast<uintptr_t>(m_nBlockNum.load(std::memory_order_relaxed)) ||
        offset >= static_cast<uintptr_t>(m_nBitNum))
        return;
    const int index = static_cast<int>(offset);
    if (!IsBitSet(index))
        return;
    m_pBitmap[index / 32] &= ~(1u << (index % 32));
    m_nUsedNum.fetch_sub(1, std::memory_order_relaxed);
    if (index < m_nSearchStart)
        m_nSearchStart = index;
    m_pAlloc->EndAccess(reinterpret_cast<void*>(BlockAddress(index)), static_cast<unsigned long long>(m_nBlockSize));
}

KROZSTATUS KroZMemFix::ResizeBitmap(int nBlockNum)
{
    if (nBlockNum <= m_nBitNum) {
        m_nBitNum = nBlockNum;
        m_nBitWords = WordsFor(nBlockNum);
        return KROZ_OK;
    }
    const int32_t words = WordsFor(nBlockNum);
    if (words > m_nBitWords) {
        std::unique_ptr<uint32_t[]> bigger(new (std::nothrow) uint32_t[static_cast<size_t>(words)]());
        // Without a bigger bitmap only the blocks the old one covers are handed out.
        if (!bigger)
            return KROZ_ERR_NO_MEMORY;
        std::memcpy(bigger.get(), m_pBitmap.get(), static_cast<size_t>(m_nBitWords) * sizeof(uint32_t));
        m_pBitmap = std::move(bigger);
        m_nBitWords = words;
    }
    m_nBitNum = nBlockNum;
    return KROZ_OK;
}

KROZSTATUS KroZMemFix::ModifyBlockNum(unsigned int nBlockNum)
{
    KroZStBlock<KroZSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    if (m_pArea == nullptr)
        return KROZ_ERR_BLOCK_NOT_INIT;
    // Reallocating to 0 bytes would release the area.
    if ((nBlockNum == 0 && m_bAlign == 0) || nBlockNum > INT32_MAX - 1)
        return KROZ_ERR_BLOCK_MODIFY;
    const int32_t n = static_cast<int32_t>(nBlockNum);
    const int32_t oldNum = m_nBlockNum.load(std::memory_order_relaxed);
    if (n < oldNum) {
        for (int i = n; i < m_nBitNum; ++i) {
            if (IsBitSet(i))
                return KROZ_ERR_BLOCK_MODIFY;
        }
    }

    const unsigned long long blocks = static_cast<unsigned long long>(n) + (m_bAlign != 0 ? 1 : 0);
    void* pOldArea = m_pArea;
    const uintptr_t oldBase = m_pBase;
    void* pNewArea = m_pAlloc->Realloc(pOldArea, blocks * static_cast<unsigned long long>(m_nBlockSize));
    if (pNewArea == nullptr)
        return KROZ_ERR_BLOCK_MODIFY;

    KROZSTATUS result = KROZ_OK;
    if (pNewArea != pOldArea) {
        m_pArea = pNewArea;
        m_pBase = BaseOf(pNewArea);
        // The area's bytes moved with it; in aligned mode the base may sit at another offset
        // from the new area's start, so carry the kept blocks to where the new base says.
        const uintptr_t oldOffset = oldBase - reinterpret_cast<uintptr_t>(pOldArea);
        const uintptr_t carried = reinterpret_cast<uintptr_t>(pNewArea) + oldOffset;
        if (carried != m_pBase) {
            const size_t keptBytes = static_cast<size_t>(n < oldNum ? n : oldNum) * static_cast<size_t>(m_nBlockSize);
            std::memmove(reinterpret_cast<void*>(m_pBase), reinterpret_cast<void*>(carried), keptBytes);
        }
        if (m_nUsedNum.load(std::memory_order_relaxed) > 0) {
            m_pPrevBase = oldBase;
            result = 1;
        } else {
            m_pPrevBase = m_pBase;
        }
    }
    ResizeBitmap(n);
    m_nBlockNum = n;
    m_nSearchStart = 0;
    return result;
}

void* KroZMemFix::UpdateAddress(const void* p) const
{
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) + (m_pBase - m_pPrevBase));
}

unsigned char KroZMemFix::IsAddressChangeIfModify() const
{
    return m_pAlloc != nullptr ? m_pAlloc->IsAddressChangeIfModify() : 1;
}

int KroZMemFix::CanExpandRealMem(int nBlocks)
{
    if (m_pAlloc == nullptr)
        return 1;
    const auto now = static_cast<int32_t>(static_cast<uint64_t>(TickCount()) * 1000 / 60);
    const int32_t elapsed = now - s_PrevTime.load(std::memory_order_relaxed);
    if (s_FreeMem.load(std::memory_order_relaxed) < 0 || elapsed < 0 || elapsed > kFreeMemRefreshMs)
        s_FreeMem.store(m_pAlloc->GetAvailablePhysicalMemoryBytes(), std::memory_order_relaxed);
    s_PrevTime.store(now, std::memory_order_relaxed);
    const long long freeMem = s_FreeMem.load(std::memory_order_relaxed);
    if (freeMem < 0)
        return 1;
    return freeMem - kKeepFreeBytes >= static_cast<long long>(nBlocks) * m_nBlockSize ? 1 : 0;
}

void KroZMemFix::EndLocked()
{
    if (m_pArea != nullptr)
        m_pAlloc->Free(m_pArea);
    m_pArea = nullptr;
    m_pBase = 0;
    m_pPrevBase = 0;
    m_pBitmap.reset();
    m_nBitNum = 0;
    m_nBitWords = 0;
    m_nBlockSize = 0;
    m_nBlockNum = 0;
    m_nUsedNum = 0;
    m_nSearchStart = 0;
    m_pAlloc = nullptr;
}

KROZSTATUS KroZMemFix::End()
{
    KroZStBlock<KroZSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    EndLocked();
    return KROZ_OK;
}

int KroZMemFix::GetBlockSize() const
{
    KroZStBlock<KroZSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    return m_nBlockSize;
}

int KroZMemFix::GetBlockNum() const { return m_nBlockNum.load(std::memory_order_relaxed); }

void* KroZMemFix::GetBase() const
{
    KroZStBlock<KroZSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    return reinterpret_cast<void*>(m_pBase);
}
