#include "KroZMemVirtual.h"

#include <climits>
#include <cstring>

#include "KroZDebug.h"
#include "KroZMem.h"
#include "KroZMemVirtualManager.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStorage.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZMemVirtual";

using VMLock = KroZStBlock<KroZBlockSemaphoreX>;

} // namespace

// ---- KroZMemVirtualHandle ----

KroZMemVirtualHandle::KroZMemVirtualHandle() = default;

KroZMemVirtualHandle::~KroZMemVirtualHandle() = default;

void KroZMemVirtualHandle::Init(KroZMemVirtual* pOwner)
{
    m_pOwner = pOwner;
    Reset();
}

void KroZMemVirtualHandle::Reset()
{
    m_nShareCount = 0;
    m_pMemory = nullptr;
    m_nCheckCode = 0;
    m_nFileSlot = -1;
    m_nLockCount = 0;
    m_nState = STATE_EMPTY;
    m_nLockKind = LOCK_NONE;
    m_nContentStatus = 0;
}

// ---- KroZMemVirtual: life ----

KroZMemVirtual::KroZMemVirtual(KroZMemVirtualManager* pManager)
    : m_pManager(pManager), m_nBlockSize(pManager != nullptr ? pManager->GetBlockSize() : 0)
{
}

KroZMemVirtual::~KroZMemVirtual()
{
    Dispose();
    if (m_pManager != nullptr)
        m_pManager->Forget(this);
}

KROZSTATUS KroZMemVirtual::Create(unsigned int n, const KroZFileSpecify* pPath, KroZMemVirtualFileIO* pFileIO,
                                  int nGrowStep, int nMaxBlockNum)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (m_pHandle != nullptr || m_pFileIO != nullptr)
        return KROZ_ERR_VMFILE_ALREADY_OPEN;
    if (pPath == nullptr || m_pManager == nullptr || m_nBlockSize <= 0 || n > INT_MAX)
        return KROZ_ERR_INVALID_ARG;
    SetSwpPathNameInternal(pPath);
    SetVmsPathNameInternal(pPath);

    const int nMax = nMaxBlockNum > static_cast<int>(n) ? nMaxBlockNum : static_cast<int>(n);
    if (nMax <= 0)
        return KROZ_ERR_INVALID_ARG;
    m_nBlockNum = static_cast<int>(n);
    m_nMaxBlockNum = nMax;
    m_nAllocNum = m_nDirtyNum = m_nAllocCursor = m_nFlushCursor = m_nSwapInCursor = 0;
    m_nGrowStep = nGrowStep;

    m_pHandle = KroZNewArrayNoThrow<KroZMemVirtualHandle>(static_cast<size_t>(nMax));
    if (m_pHandle == nullptr || m_SlotMap.Init(nMax) != KROZ_OK) {
        ReleaseTable();
        return KROZ_ERR_NO_MEMORY;
    }
    for (int i = 0; i < nMax; ++i)
        m_pHandle[i].Init(this);

    m_pFileIO = pFileIO != nullptr ? pFileIO : &m_FileIO;
    const KROZSTATUS status = m_pFileIO->Create(&m_SwpPath, 0);
    if (status != KROZ_OK) {
        m_pFileIO = nullptr;
        ReleaseTable();
    }
    return status;
}

void KroZMemVirtual::ReleaseTable()
{
    if (m_pHandle != nullptr && m_pManager != nullptr) {
        // Under the manager's lock, so that no victim search holds an entry of the table.
        KroZStBlock<KroZBlockSemaphoreX> managerGuard(&m_pManager->m_Lock, __LINE__, kSourcePath);
        for (int i = 0; i < m_nMaxBlockNum; ++i) {
            if (m_pHandle[i].m_pMemory != nullptr)
                ReleaseMemory(m_pHandle[i]);
        }
        delete[] m_pHandle;
    } else {
        delete[] m_pHandle;
    }
    m_pHandle = nullptr;
    m_SlotMap = KroZBitFlag();
    m_nBlockNum = m_nMaxBlockNum = m_nAllocNum = m_nDirtyNum = 0;
    m_nAllocCursor = m_nFlushCursor = m_nSwapInCursor = 0;
}

KROZSTATUS KroZMemVirtual::Dispose()
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (m_pFileIO != nullptr) {
        if (m_pFileIO->IsOpen())
            m_pFileIO->Close();
        m_pFileIO->Delete(&m_SwpPath);
        m_pFileIO->Delete(&m_VmsPath);
        m_pFileIO = nullptr;
    }
    ReleaseTable();
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtual::Close()
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    const KROZSTATUS status = FlushAll();
    if (m_pFileIO != nullptr) {
        if (m_pFileIO->IsOpen())
            m_pFileIO->Close();
        m_pFileIO = nullptr;
    }
    ReleaseTable();
    return status;
}

KROZSTATUS KroZMemVirtual::CopyToFile(const KroZFileSpecify*) { return KROZ_ERR_NOT_OFFERED; }

void KroZMemVirtual::SetErrFuncCannotExpandVMFile(ErrFuncCannotExpand pFunc)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    m_pErrFuncCannotExpand = pFunc;
}

// ---- blocks ----

int KroZMemVirtual::IndexOf(const KroZMemVirtualHandle* pHandle) const
{
    if (m_pHandle == nullptr || pHandle < m_pHandle || pHandle >= m_pHandle + m_nBlockNum)
        return -1;
    return static_cast<int>(pHandle - m_pHandle);
}

int KroZMemVirtual::Alloc()
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return AllocLocked();
}

int KroZMemVirtual::AllocLocked()
{
    if (m_pHandle == nullptr)
        return KROZ_ERR_VM_NO_ENTRY;
    for (;;) {
        const int start = m_nAllocCursor >= 0 && m_nAllocCursor < m_nBlockNum ? m_nAllocCursor : 0;
        for (int step = 0; step < m_nBlockNum; ++step) {
            const int i = (start + step) % m_nBlockNum;
            KroZMemVirtualHandle& h = m_pHandle[i];
            // An entry freed while locked stays taken until its last unlock.
            if (h.m_nShareCount != 0 || h.m_nLockCount != 0)
                continue;
            KroZDebug::Assert(h.m_pMemory == nullptr, kSourcePath, __LINE__, "new entry has memory");
            m_nAllocCursor = i;
            h.m_nShareCount = 1;
            h.m_nState = KroZMemVirtualHandle::STATE_EMPTY;
            h.m_nLockKind = KroZMemVirtualHandle::LOCK_NONE;
            ++m_nAllocNum;
            return i;
        }
        if (m_nGrowStep <= 0 || m_nBlockNum >= m_nMaxBlockNum)
            return KROZ_ERR_VM_NO_ENTRY;
        m_nAllocCursor = m_nBlockNum;
        m_nBlockNum = m_nMaxBlockNum - m_nBlockNum > m_nGrowStep ? m_nBlockNum + m_nGrowStep : m_nMaxBlockNum;
    }
}

KROZSTATUS KroZMemVirtual::Free(int k)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k))
        return KROZ_ERR_VM_BAD_BLOCK;
    KroZMemVirtualHandle& h = m_pHandle[k];
    if (h.m_nShareCount <= 0) {
        KroZDebug::Assert(0, kSourcePath, __LINE__, "free of a free block");
        return KROZ_ERR_VM_BAD_BLOCK;
    }
    if (h.m_nShareCount > 1) {
        --h.m_nShareCount;
        return KROZ_OK;
    }
    if (h.m_nState == KroZMemVirtualHandle::STATE_DIRTY)
        --m_nDirtyNum;
    h.m_nState = KroZMemVirtualHandle::STATE_EMPTY;
    h.m_nCheckCode = 0;
    h.m_nContentStatus = 0;
    if (h.m_nFileSlot >= 0) {
        const int slot = h.m_nFileSlot;
        h.m_nFileSlot = -1;
        GiveSlotBack(slot, "Free");
    }
    --m_nAllocNum;
    h.m_nShareCount = 0;
    if (h.m_nLockCount > 0) {
        // The lockers keep writing into the memory; their last unlock gives it back.
        KroZDebug::Assert(0, kSourcePath, __LINE__, "free of a locked block");
    } else if (h.m_pMemory != nullptr) {
        ReleaseMemory(h);
    }
    return KROZ_OK;
}

int KroZMemVirtual::Dup(int k)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k) || m_pHandle[k].m_nShareCount <= 0)
        return KROZ_ERR_VM_BAD_BLOCK;
    ++m_pHandle[k].m_nShareCount;
    return k;
}

void KroZMemVirtual::ReleaseMemory(KroZMemVirtualHandle& h)
{
    m_pManager->Unlink(&h);
    void* p = h.m_pMemory;
    h.m_pMemory = nullptr;
    m_pManager->FreeRealMem(p);
}

void KroZMemVirtual::ReleaseOneLock(KroZMemVirtualHandle& h)
{
    if (--h.m_nLockCount > 0)
        return;
    h.m_nLockCount = 0;
    h.m_nLockKind = KroZMemVirtualHandle::LOCK_NONE;
    if (h.m_nShareCount == 0 && h.m_pMemory != nullptr)
        ReleaseMemory(h);
}

void KroZMemVirtual::MarkDirty(KroZMemVirtualHandle& h)
{
    if (h.m_nState != KroZMemVirtualHandle::STATE_DIRTY) {
        h.m_nState = KroZMemVirtualHandle::STATE_DIRTY;
        ++m_nDirtyNum;
    }
}

bool KroZMemVirtual::BringIn(KroZMemVirtualHandle& h)
{
    // A block with content but no slot lost it to ResetDirtyFlg: there is nothing to read.
    if (h.m_nState != KroZMemVirtualHandle::STATE_EMPTY && h.m_nFileSlot < 0)
        return false;
    void* p = m_pManager->AllocRealMem(1);
    if (p == nullptr)
        return false;
    h.m_pMemory = p;
    if (h.m_nState != KroZMemVirtualHandle::STATE_EMPTY && ReadBlock(&h) != KROZ_OK) {
        h.m_pMemory = nullptr;
        m_pManager->FreeRealMem(p);
        return false;
    }
    m_pManager->LinkTop(&h);
    return true;
}

void* KroZMemVirtual::LockForReference(int k)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k) || m_pHandle[k].m_nShareCount <= 0 || m_pHandle[k].m_nLockCount == INT16_MAX)
        return nullptr;
    KroZMemVirtualHandle& h = m_pHandle[k];
    if (h.m_pMemory != nullptr)
        m_pManager->MoveTop(&h);
    else if (!BringIn(h))
        return nullptr;
    if (h.m_nLockKind == KroZMemVirtualHandle::LOCK_NONE)
        h.m_nLockKind = KroZMemVirtualHandle::LOCK_REFERENCE;
    ++h.m_nLockCount;
    return h.m_pMemory;
}

void KroZMemVirtual::CopyBlock(void* pDst, const void* pSrc) const
{
    switch (m_nBlockSize) {
    case 65536:
        std::memcpy(pDst, pSrc, 65536);
        break;
    case 4096:
        std::memcpy(pDst, pSrc, 4096);
        break;
    default:
        std::memcpy(pDst, pSrc, static_cast<size_t>(m_nBlockSize));
        break;
    }
}

void* KroZMemVirtual::LockForModify(int k, unsigned char bNoCopy)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k) || m_pHandle[k].m_nShareCount <= 0 || m_pHandle[k].m_nLockCount == INT16_MAX)
        return nullptr;
    KroZMemVirtualHandle& h = m_pHandle[k];
    if (h.m_pMemory == nullptr && !BringIn(h))
        return nullptr;
    const uint8_t previousKind = h.m_nLockKind;
    h.m_nLockKind = KroZMemVirtualHandle::LOCK_MODIFY;
    ++h.m_nLockCount;
    if (h.m_nShareCount == 1)
        return h.m_pMemory;
    // The block stays locked while the copy's memory is found, so it cannot be the victim.
    void* pCopy = m_pManager->AllocRealMem(1);
    if (pCopy == nullptr) {
        --h.m_nLockCount;
        h.m_nLockKind = previousKind;
        return nullptr;
    }
    if (!bNoCopy)
        CopyBlock(pCopy, h.m_pMemory);
    return pCopy;
}

KROZSTATUS KroZMemVirtual::UnlockForReference(int k)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k))
        return KROZ_ERR_VM_BAD_BLOCK;
    KroZMemVirtualHandle& h = m_pHandle[k];
    // A block freed while locked still takes its unlocks.
    if (h.m_nLockCount <= 0 || h.m_nLockKind == KroZMemVirtualHandle::LOCK_NONE)
        return KROZ_ERR_VM_BAD_BLOCK;
    ReleaseOneLock(h);
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtual::UnlockForModify(int* pk, void* p, unsigned char bChanged)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (pk == nullptr || !IsValid(*pk))
        return KROZ_ERR_VM_BAD_BLOCK;
    const int k = *pk;
    KroZMemVirtualHandle& h = m_pHandle[k];
    if (h.m_nLockCount <= 0 || h.m_nLockKind != KroZMemVirtualHandle::LOCK_MODIFY)
        return KROZ_ERR_VM_BAD_BLOCK;
    const bool bOwnMemory = p == h.m_pMemory;
    if (h.m_nShareCount == 0) {
        // Freed while locked: whatever was written is dropped.
        if (!bOwnMemory)
            m_pManager->FreeRealMem(p);
        ReleaseOneLock(h);
        return KROZ_OK;
    }
    if (bOwnMemory) {
        if (bChanged) {
            MarkDirty(h);
            h.m_nContentStatus = 0;
            h.m_nCheckCode = 0;
            m_pManager->MoveTop(&h);
        }
        ReleaseOneLock(h);
        return KROZ_OK;
    }
    if (!bChanged) {
        m_pManager->FreeRealMem(p);
        ReleaseOneLock(h);
        return KROZ_OK;
    }
    const int j = AllocLocked();
    if (j < 0) {
        m_pManager->FreeRealMem(p);
        ReleaseOneLock(h);
        return static_cast<KROZSTATUS>(j);
    }
    KroZMemVirtualHandle& copy = m_pHandle[j];
    if (copy.m_pMemory != nullptr)
        ReleaseMemory(copy);
    copy.m_pMemory = p;
    MarkDirty(copy);
    copy.m_nContentStatus = 0;
    copy.m_nCheckCode = 0;
    m_pManager->LinkTop(&copy);
    *pk = j;
    ReleaseOneLock(h);
    return Free(k);
}

KROZSTATUS KroZMemVirtual::ReadBlock(int k)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k))
        return KROZ_ERR_VM_BAD_BLOCK;
    return ReadBlock(&m_pHandle[k]);
}

KROZSTATUS KroZMemVirtual::ReadBlock(KroZMemVirtualHandle* pHandle)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (IndexOf(pHandle) < 0)
        return KROZ_ERR_VM_BAD_BLOCK;
    KroZMemVirtualHandle& h = *pHandle;
    if (h.m_nLockKind != KroZMemVirtualHandle::LOCK_NONE)
        return KROZ_ERR_VM_BLOCK_LOCKED;
    if (h.m_pMemory == nullptr || h.m_nFileSlot < 0)
        return KROZ_ERR_VM_NOT_RESIDENT;
    const int slot = h.m_nFileSlot;
    const KROZSTATUS status = ReadMemory(h.m_pMemory, SlotPosition(slot));
    if (status != KROZ_OK)
        return status;
    // Blocks drift to the lowest free slots so that the file's tail empties.
    const int lower = TakeLowestSlot(slot);
    if (lower >= 0) {
        h.m_nFileSlot = lower;
        MarkDirty(h);
        GiveSlotBack(slot, "ReadBlock");
    }
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtual::WriteBlock(int k)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k))
        return KROZ_ERR_VM_BAD_BLOCK;
    return WriteBlock(&m_pHandle[k]);
}

KROZSTATUS KroZMemVirtual::WriteBlock(KroZMemVirtualHandle* pHandle)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (IndexOf(pHandle) < 0)
        return KROZ_ERR_VM_BAD_BLOCK;
    KroZMemVirtualHandle& h = *pHandle;
    if (h.m_nState != KroZMemVirtualHandle::STATE_DIRTY)
        return KROZ_ERR_VM_NOT_DIRTY;
    if (h.m_nLockKind != KroZMemVirtualHandle::LOCK_NONE)
        return KROZ_ERR_VM_BLOCK_LOCKED;
    if (h.m_pMemory == nullptr)
        return KROZ_ERR_VM_NOT_RESIDENT;
    if (h.m_nFileSlot < 0) {
        h.m_nFileSlot = TakeLowestSlot(INT_MAX);
        if (h.m_nFileSlot < 0)
            return KROZ_ERR_FAILED;
    } else {
        const int old = h.m_nFileSlot;
        const int lower = TakeLowestSlot(old);
        if (lower >= 0) {
            h.m_nFileSlot = lower;
            GiveSlotBack(old, "WriteBlock");
        }
    }
    KROZSTATUS status = MakeFileLongEnough(h.m_nFileSlot);
    if (status == KROZ_OK)
        status = WriteMemory(h.m_pMemory, SlotPosition(h.m_nFileSlot));
    if (status != KROZ_OK)
        return status;
    --m_nDirtyNum;
    h.m_nState = KroZMemVirtualHandle::STATE_CLEAN;
    return KROZ_OK;
}

int KroZMemVirtual::FlushDirtyBlock(int c)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (c < 0)
        c = m_nAllocNum;
    if (c <= 0 || m_pHandle == nullptr || m_nBlockNum <= 0)
        return 0;
    const int start = m_nFlushCursor >= 0 && m_nFlushCursor < m_nBlockNum ? m_nFlushCursor : 0;
    int written = 0;
    for (int step = 0; step < m_nBlockNum && written < c; ++step) {
        const int i = (start + step) % m_nBlockNum;
        if (m_pHandle[i].m_nState != KroZMemVirtualHandle::STATE_DIRTY)
            continue;
        m_nFlushCursor = i;
        WriteBlock(&m_pHandle[i]);
        ++written;
    }
    return written;
}

int KroZMemVirtual::SwapInBlock(int c)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (c == 0 || m_pHandle == nullptr || m_nBlockNum <= 0)
        return 0;
    const int room = m_pManager->GetFreeRealMemBlockNum();
    if (room <= 0)
        return 0;
    const int limit = c >= 0 ? c : room;
    const int start = m_nSwapInCursor >= 0 && m_nSwapInCursor < m_nBlockNum ? m_nSwapInCursor : 0;
    int count = 0;
    for (int step = 0; step < m_nBlockNum && count < limit; ++step) {
        const int i = (start + step) % m_nBlockNum;
        KroZMemVirtualHandle& h = m_pHandle[i];
        if (h.m_nShareCount <= 0 || h.m_nLockKind != KroZMemVirtualHandle::LOCK_NONE || h.m_pMemory != nullptr ||
            h.m_nState != KroZMemVirtualHandle::STATE_CLEAN || h.m_nFileSlot < 0)
            continue;
        m_nSwapInCursor = i;
        void* p = m_pManager->AllocRealMem(1);
        if (p == nullptr)
            break;
        h.m_pMemory = p;
        if (ReadBlock(&h) != KROZ_OK) {
            h.m_pMemory = nullptr;
            m_pManager->FreeRealMem(p);
            continue;
        }
        // Read ahead: the first to go again.
        m_pManager->LinkBottom(&h);
        ++count;
    }
    return count;
}

void KroZMemVirtual::ResetDirtyFlg(int k)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k))
        return;
    KroZMemVirtualHandle& h = m_pHandle[k];
    if (h.m_nShareCount <= 0 || h.m_nState != KroZMemVirtualHandle::STATE_DIRTY)
        return;
    --m_nDirtyNum;
    h.m_nState = KroZMemVirtualHandle::STATE_CLEAN;
    if (h.m_pMemory != nullptr)
        m_pManager->MoveBottom(&h);
}

uint32_t KroZMemVirtual::GetCheckCode(int k, unsigned char bCompute, unsigned char bSwapIn)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(k) || m_pHandle[k].m_nShareCount <= 0)
        return 0;
    KroZMemVirtualHandle& h = m_pHandle[k];
    if (h.m_nCheckCode != 0 || !bCompute)
        return h.m_nCheckCode;
    const bool bSwappedIn = h.m_pMemory == nullptr;
    if (bSwappedIn && (!bSwapIn || LockForReference(k) == nullptr))
        return 0;
    uint32_t code = static_cast<uint32_t>(KroZMem::CalcCheckCode(h.m_pMemory, m_nBlockSize));
    if (bSwappedIn)
        UnlockForReference(k);
    h.m_nCheckCode = code != 0 ? code : 1;
    return h.m_nCheckCode;
}

// ---- snapshots ----

int KroZMemVirtual::GetBlockNum() const
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return m_nBlockNum;
}

int KroZMemVirtual::GetMaxBlockNum() const
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return m_nMaxBlockNum;
}

int KroZMemVirtual::GetAllocNum() const
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return m_nAllocNum;
}

int KroZMemVirtual::GetDirtyNum() const
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return m_nDirtyNum;
}

unsigned char KroZMemVirtual::GetContentStatus(int k) const
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return IsValid(k) ? m_pHandle[k].m_nContentStatus : 0;
}

void KroZMemVirtual::SetContentStatus(int k, unsigned char status)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (IsValid(k) && m_pHandle[k].m_nShareCount > 0)
        m_pHandle[k].m_nContentStatus = status;
}

const KroZMemVirtualHandle* KroZMemVirtual::GetHandle(int k) const
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return IsValid(k) ? &m_pHandle[k] : nullptr;
}
