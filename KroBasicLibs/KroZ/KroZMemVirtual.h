#pragma once
// A virtual memory: a numbered set of fixed-size blocks that may be larger than the real memory
// given to it. Blocks live in pool memory of the virtual-memory manager while resident and in
// slots of the paging file otherwise; a block has holders (a share count) and is copied when a
// holder writes to a shared block. Bytes are reached only between a lock and its unlock, and a
// locked block is never paged out, so the bytes stay valid until the matching unlock.
//
// Locking: m_Lock (recursive) guards every member and every field of the block table; the
// manager's lock is taken inside it. The resident list links of the handles belong to the
// manager's resident list and its lock.

#include <cstdint>

#include "KroZBitFlag.h"
#include "KroZFileSpecify.h"
#include "KroZList.h"
#include "KroZMemVirtualFileIO.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"

class KroZMemVirtual;
class KroZMemVirtualManager;
class KroZTccbSaveTbl;

// The record of one block. Its fields are guarded by the owner's lock; the owner is fixed when
// the table is made.
class KroZMemVirtualHandle : public KroZListElement {
public:
    enum : uint8_t { STATE_EMPTY = 0, STATE_CLEAN = 1, STATE_DIRTY = 2 };
    enum : uint8_t { LOCK_NONE = 0, LOCK_REFERENCE = 1, LOCK_MODIFY = 2 };

    KroZMemVirtualHandle();
    ~KroZMemVirtualHandle() override;

    // The free state, owned by pOwner.
    void Init(KroZMemVirtual* pOwner);

    int32_t m_nShareCount = 0;    // 0: free
    void* m_pMemory = nullptr;    // pool memory while resident
    KroZMemVirtual* m_pOwner = nullptr;
    uint32_t m_nCheckCode = 0;    // 0: not known
    int32_t m_nFileSlot = -1;
    int16_t m_nLockCount = 0;
    uint8_t m_nState = STATE_EMPTY;
    uint8_t m_nLockKind = LOCK_NONE;
    uint8_t m_nContentStatus = 0;  // kept for the tiled image, never read here

private:
    friend class KroZMemVirtual;
    // The free state without touching the owner, which concurrent victim searches read.
    void Reset();
};

class KroZMemVirtual : public KroZListElement {
public:
    // Called when the paging file cannot be made longer: 0 asks to try again.
    using ErrFuncCannotExpand = int16_t (*)();

    explicit KroZMemVirtual(KroZMemVirtualManager* pManager);
    ~KroZMemVirtual() override;

    // A table of max(n, nMax) entries made once, so entries never move, and an empty paging file
    // at the path's name with ".vm0" (pFileIO, or the embedded object when null).
    KROZSTATUS Create(unsigned int n, const KroZFileSpecify* pPath, KroZMemVirtualFileIO* pFileIO, int nGrowStep,
                      int nMaxBlockNum);
    // Deletes both files and gives all memory back; 0.
    KROZSTATUS Dispose();

    // A new block (one holder, empty, not resident), or KROZ_ERR_VM_NO_ENTRY.
    int Alloc();
    // Drops one holder. The last one frees the block; a block still locked keeps its memory
    // until its last unlock, which completes the free.
    KROZSTATUS Free(int k);
    // The same number with one more holder, or KROZ_ERR_VM_BAD_BLOCK.
    int Dup(int k);

    // The block's bytes, or null (nothing changed) when the block is not allocated or cannot be
    // brought into memory.
    void* LockForReference(int k);
    // Bytes to write: the block's own when it has one holder, else a private copy (filled
    // unless bNoCopy). Null as LockForReference. Not exclusive.
    void* LockForModify(int k, unsigned char bNoCopy);
    KROZSTATUS UnlockForReference(int k);
    // A changed private copy becomes a new block whose number is written to *pk.
    KROZSTATUS UnlockForModify(int* pk, void* p, unsigned char bChanged);

    KROZSTATUS ReadBlock(int k);
    KROZSTATUS ReadBlock(KroZMemVirtualHandle* pHandle);
    KROZSTATUS WriteBlock(int k);
    KROZSTATUS WriteBlock(KroZMemVirtualHandle* pHandle);
    // Dirty blocks written (failures counted); c < 0: all.
    int FlushDirtyBlock(int c);
    // Paged-out blocks read back; c < 0: as many as the pool has room for.
    int SwapInBlock(int c);
    void ResetDirtyFlg(int k);
    // The XOR code of the block's bytes (never 0 once known), or 0.
    uint32_t GetCheckCode(int k, unsigned char bCompute, unsigned char bSwapIn);
    // When a and b hold equal bytes their holders come to share one: the survivor (more holders,
    // b on a tie) gains one, the other loses one and the save table's first entry of the other
    // follows the survivor. The survivor, or a negative status when they differ, are locked by
    // anyone, or cannot be compared (paged out without bSwapIn).
    int Optimize(int a, int b, unsigned char bSwapIn, KroZTccbSaveTbl* pSaveTbl);

    KROZSTATUS FlushFileBuffers();
    KROZSTATUS RefreshFile();
    // One block of bytes at a position of the paging file; the caller holds the lock.
    KROZSTATUS ReadMemory(void* pBuffer, uint64_t position);
    KROZSTATUS WriteMemory(const void* pBuffer, uint64_t position);

    // Every dirty block and the VMS file written; the status of writing the VMS file.
    KROZSTATUS FlushAll();
    // FlushAll, then everything given back with the files kept; the status of FlushAll.
    KROZSTATUS Close();
    // Reopening is not supported: reads the VMS file and answers -1 or an earlier failure.
    KROZSTATUS Open(const KroZFileSpecify* pPath, KroZMemVirtualFileIO* pFileIO, int nGrowStep, int nMaxBlockNum);
    KROZSTATUS WriteVMSFile(const KroZFileSpecify* pPath);
    // Moves blocks out of the paging file's tail (about 100 ms of reading at most) and cuts it.
    KROZSTATUS MaintenanceVMFile();
    // Cuts off the file's trailing spare units that hold no used slot; 1 when nothing was cut.
    KROZSTATUS CutOffVMFile(int nSlot, const char* pLabel);
    // Not supported.
    KROZSTATUS CopyToFile(const KroZFileSpecify* pPath);

    // The path with its name's extension replaced by ext: the last dot after the first byte of
    // the name starts the old extension.
    static KroZFileSpecify WithExtension(const KroZFileSpecify& path, const char* ext);
    KROZSTATUS SetSwpPathNameInternal(const KroZFileSpecify* pPath);
    KROZSTATUS SetVmsPathNameInternal(const KroZFileSpecify* pPath);
    void SetErrFuncCannotExpandVMFile(ErrFuncCannotExpand pFunc);

    // Snapshots under the lock.
    int GetBlockNum() const;
    int GetMaxBlockNum() const;
    int GetAllocNum() const;
    int GetDirtyNum() const;
    int GetBlockSize() const { return m_nBlockSize; }
    unsigned char GetContentStatus(int k) const;
    void SetContentStatus(int k, unsigned char status);

    // For callers that nest further work under this lock, and for inspection: the table entry
    // (null outside 0 .. block count - 1) and the slot map are read under GetLock().
    KroZBlockSemaphoreX* GetLock() const { return &m_Lock; }
    const KroZMemVirtualHandle* GetHandle(int k) const;
    const KroZBitFlag& GetSlotMap() const { return m_SlotMap; }
    const KroZMemVirtualFileIO* GetFileIO() const { return m_pFileIO; }
    const KroZFileSpecify& GetSwpPath() const { return m_SwpPath; }
    const KroZFileSpecify& GetVmsPath() const { return m_VmsPath; }
    KroZMemVirtualManager* GetManager() const { return m_pManager; }

private:
    friend class KroZMemVirtualManager;

    bool IsValid(int k) const { return m_pHandle != nullptr && k >= 0 && k < m_nBlockNum; }
    int IndexOf(const KroZMemVirtualHandle* pHandle) const;
    int AllocLocked();
    // Real memory for a block that has none, its content read back; false with nothing changed.
    bool BringIn(KroZMemVirtualHandle& h);
    // Unlinks the block from the resident list and gives its memory back.
    void ReleaseMemory(KroZMemVirtualHandle& h);
    // One lock released; the last one completes a free that waited for it.
    void ReleaseOneLock(KroZMemVirtualHandle& h);
    void MarkDirty(KroZMemVirtualHandle& h);
    void CopyBlock(void* pDst, const void* pSrc) const;
    // Everything given back and the table freed; the caller holds the lock.
    void ReleaseTable();

    // The paging file side.
    int SpareUnit() const { return m_nGrowStep >= 1 ? m_nGrowStep : 128; }
    uint64_t SlotPosition(int nSlot) const { return static_cast<uint64_t>(nSlot) * static_cast<uint64_t>(m_nBlockSize); }
    // The lowest free slot, taken; -1 when none.
    int TakeLowestSlot(int nBelow);
    void GiveSlotBack(int nSlot, const char* pLabel);
    KROZSTATUS MakeFileLongEnough(int nSlot);
    KROZSTATUS ShortenFile(uint64_t length);
    KROZSTATUS ReadVMSFile(const KroZFileSpecify* pPath, int nMaxBlockNum);

    KroZMemVirtualFileIO* m_pFileIO = nullptr;
    KroZMemVirtualManager* const m_pManager;
    KroZMemVirtualHandle* m_pHandle = nullptr;  // m_nMaxBlockNum entries
    KroZBitFlag m_SlotMap;
    int m_nBlockNum = 0;
    int m_nMaxBlockNum = 0;
    int m_nAllocNum = 0;
    int m_nAllocCursor = 0;
    int m_nDirtyNum = 0;
    KroZMemVirtualFileIO m_FileIO;
    int m_nFlushCursor = 0;
    int m_nSwapInCursor = 0;
    int m_nGrowStep = 0;
    ErrFuncCannotExpand m_pErrFuncCannotExpand = nullptr;
    mutable KroZBlockSemaphoreX m_Lock;
    KroZFileSpecify m_SwpPath;
    KroZFileSpecify m_VmsPath;
    const int m_nBlockSize;  // the manager's, fixed at construction
};
