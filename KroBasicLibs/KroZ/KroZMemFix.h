#pragma once
// Fixed-size blocks carved out of one contiguous area, tracked with a bitmap and handed out
// first-fit. The area can grow or shrink; when that moves blocks in use, holders translate their
// pointers with UpdateAddress.

#include <atomic>
#include <cstdint>
#include <memory>

#include "KroZMemAlloc.h"
#include "KroZSemaphoreX.h"

class KroZMemFix {
public:
    KroZMemFix() = default;
    ~KroZMemFix();
    KroZMemFix(const KroZMemFix&) = delete;
    KroZMemFix& operator=(const KroZMemFix&) = delete;

    // Blocks of nBlockSize rounded up to a multiple of 4, from pAlloc (not owned) or an allocator
    // of its own. Aligned mode puts every block at a multiple of the block size. 0, or
    // KROZ_ERR_BLOCK_INIT for a size or count of 0 or out of range, or no memory (the allocator is
    // then empty); a second Init fails and leaves the first one's blocks alone.
    KROZSTATUS Init(unsigned int nBlockSize, unsigned int nBlockNum, KroZMemAlloc* pAlloc, unsigned char bAlign);
    // The lowest free block from the search start, else the lowest free block; null when full.
    void* Alloc();
    // Frees the block containing p; null, foreign pointers and free blocks are ignored.
    void Free(void* p);
    // 1 when blocks in use have moved (translate them with UpdateAddress), 0 when not;
    // KROZ_ERR_BLOCK_NOT_INIT before Init; KROZ_ERR_BLOCK_MODIFY when a block at or beyond the new
    // count is in use, for 0 outside aligned mode, or when the area cannot be resized (the
    // allocator then keeps its previous state).
    KROZSTATUS ModifyBlockNum(unsigned int nBlockNum);
    // Where a block pointer from before the last move lies now.
    void* UpdateAddress(const void* p) const;
    unsigned char IsAddressChangeIfModify() const;
    // 1 when growing by nBlocks keeps 100 MiB of physical memory free (or the figure is unknown).
    int CanExpandRealMem(int nBlocks);
    // Releases the area and the bitmap; 0.
    KROZSTATUS End();

    int GetBlockSize() const;
    int GetBlockNum() const;
    int GetUsedNum() const { return m_nUsedNum.load(std::memory_order_relaxed); }
    void* GetBase() const;

private:
    uintptr_t BlockAddress(int index) const;
    bool IsBitSet(int index) const { return ((m_pBitmap[index / 32] >> (index % 32)) & 1u) != 0; }
    // Sets the bit and hands the block out.
    void* Take(int index);
    int FirstFreeFromSearchStart() const;
    int FirstFreeFromZero() const;
    // Rounds an area address up to a block boundary in aligned mode.
    uintptr_t BaseOf(void* pArea) const;
    KROZSTATUS ResizeBitmap(int nBlockNum);
    void EndLocked();

    mutable KroZSemaphoreX m_Lock;  // guards every member below
    void* m_pArea = nullptr;
    uintptr_t m_pBase = 0;
    int32_t m_nBlockSize = 0;
    std::atomic<int32_t> m_nBlockNum{0};  // also read without the lock by Alloc's quick exit
    std::atomic<int32_t> m_nUsedNum{0};   // also read without the lock by Alloc's and Free's quick exits
    int32_t m_nSearchStart = 0;
    int32_t m_nBitNum = 0;
    int32_t m_nBitWords = 0;
    std::unique_ptr<uint32_t[]> m_pBitmap;
    KroZMemAlloc* m_pAlloc = nullptr;
    KroZMemAlloc m_DefaultAlloc;
    uintptr_t m_pPrevBase = 0;
    unsigned char m_bAlign = 0;
};
