#pragma once
// The virtual-memory manager: one pool of equal blocks (the real-memory budget) shared by all
// its virtual memories, and the resident list of every block that holds pool memory, the most
// recently used at the head. When the pool is exhausted the least recently used unlocked block
// of any virtual memory gives its memory up, written to its paging file first when dirty.
//
// Lock order: m_StructureLock (membership of the list of virtual memories), then the virtual
// memories' locks (several only in list order, by ModifyRealMem), then m_Lock, then the resident
// list's, the list of virtual memories' and the pool's own locks, each held for one operation.
// A block of another virtual memory is examined only under its owner's lock, taken without
// waiting; a busy owner is skipped.

#include <atomic>
#include <cstdint>

#include "KroZList.h"
#include "KroZMemAlloc.h"
#include "KroZMemFix.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"

class KroZFileSpecify;
class KroZMemVirtual;
class KroZMemVirtualFileIO;
class KroZMemVirtualHandle;

class KroZMemVirtualManager {
public:
    KroZMemVirtualManager();
    ~KroZMemVirtualManager();
    KroZMemVirtualManager(const KroZMemVirtualManager&) = delete;
    KroZMemVirtualManager& operator=(const KroZMemVirtualManager&) = delete;

    // A pool of nBlockNum blocks of nBlockSize (rounded up to a multiple of 4) aligned to their
    // size, from pAlloc or the pool's own allocator.
    KROZSTATUS Init(unsigned int nBlockSize, unsigned int nBlockNum, KroZMemAlloc* pAlloc);
    // A new virtual memory in the list, or null.
    KroZMemVirtual* Create(unsigned int n, const KroZFileSpecify* pPath, KroZMemVirtualFileIO* pFileIO, int nGrowStep,
                           int nMaxBlockNum);
    // Always null: a virtual memory cannot be reopened.
    KroZMemVirtual* Open(const KroZFileSpecify* pPath, KroZMemVirtualFileIO* pFileIO, int nGrowStep, int nMaxBlockNum);
    // Unlinks, disposes (files deleted) and deletes the virtual memory.
    KROZSTATUS Dispose(KroZMemVirtual* pVM);
    // As Dispose with the files kept; the virtual memory's Close status.
    KROZSTATUS Close(KroZMemVirtual* pVM);
    // Disposes every virtual memory and ends the pool.
    KROZSTATUS End();

    // A pool block, or null when none is free and (bPageOut) none can be paged out.
    void* AllocRealMem(unsigned char bPageOut);
    void FreeRealMem(void* p);
    // Resizes the pool, paging out what lies beyond a smaller size: 0, 1 when the pool moved, or
    // a failure (KROZ_ERR_BLOCK_MODIFY with a locked block while shrinking or moving).
    KROZSTATUS ModifyRealMem(unsigned int nBlockNum);

    // Prefer clean blocks when paging out.
    void SetCleanFirst(unsigned char bCleanFirst);
    unsigned char GetCleanFirst() const;
    int GetVictimCursor() const;

    bool IsInit() const;
    int GetBlockSize() const { return m_nBlockSize.load(std::memory_order_relaxed); }
    int GetRealMemBlockNum() const { return m_Pool.GetBlockNum(); }
    int GetFreeRealMemBlockNum() const;
    int GetResidentNum() const { return m_ResidentList.GetNum(); }
    int GetVirtualMemoryNum() const { return m_VMList.GetNum(); }
    KroZMemVirtual* GetVirtualMemory(int i) const;

private:
    friend class KroZMemVirtual;

    // Resident list moves; the caller holds the block owner's lock.
    void LinkTop(KroZMemVirtualHandle* pHandle);
    void LinkBottom(KroZMemVirtualHandle* pHandle);
    void MoveTop(KroZMemVirtualHandle* pHandle);
    void MoveBottom(KroZMemVirtualHandle* pHandle);
    void Unlink(KroZMemVirtualHandle* pHandle);

    KroZMemVirtualHandle* ResidentAt(int i) const;
    // The block's memory when it can be taken now (clean, or dirty and written unless
    // bCleanOnly), *pbClean telling which; null otherwise. The caller holds m_Lock.
    void* TryTake(KroZMemVirtualHandle* pHandle, bool bCleanOnly, bool* pbClean);
    // The victim search once the pool is empty.
    void* PageOut();
    // Lets go of a virtual memory that is deleted without Dispose.
    void Forget(KroZMemVirtual* pVM);
    // Position in the list, searched from the end; -1 when absent. The caller holds m_Lock.
    int FindVirtualMemory(const KroZMemVirtual* pVM) const;
    KROZSTATUS Unlist(KroZMemVirtual* pVM);
    KROZSTATUS ModifyRealMemLocked(unsigned int nBlockNum);
    bool AnyResidentLocked() const;

    KroZMemFix m_Pool;
    KroZListMT m_VMList;         // of KroZMemVirtual, in creation order
    KroZListMT m_ResidentList;   // of KroZMemVirtualHandle
    int m_nVictimCursor = -1;    // guarded by m_Lock
    uint8_t m_bInit = 0;         // guarded by m_Lock
    uint8_t m_bCleanFirst = 0;   // guarded by m_Lock
    mutable KroZBlockSemaphoreX m_Lock;
    mutable KroZBlockSemaphoreX m_StructureLock;
    std::atomic<int> m_nBlockSize{0};  // set by Init before any virtual memory exists
};
