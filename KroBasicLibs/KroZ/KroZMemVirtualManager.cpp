#include "KroZMemVirtualManager.h"

#include "KroZMemVirtual.h"
#include "KroZNoThrowAlloc.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZMemVirtualManager";

using Guard = KroZStBlock<KroZBlockSemaphoreX>;

} // namespace

KroZMemVirtualManager::KroZMemVirtualManager() = default;

KroZMemVirtualManager::~KroZMemVirtualManager() { End(); }

bool KroZMemVirtualManager::IsInit() const
{
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    return m_bInit != 0;
}

KROZSTATUS KroZMemVirtualManager::Init(unsigned int nBlockSize, unsigned int nBlockNum, KroZMemAlloc* pAlloc)
{
    Guard structure(&m_StructureLock, __LINE__, kSourcePath);
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    if (m_bInit != 0)
        return KROZ_ERR_VM_ALREADY_INIT;
    if (m_Pool.Init(nBlockSize, nBlockNum, pAlloc, 1) != KROZ_OK)
        return KROZ_ERR_BLOCK_INIT;
    m_nBlockSize.store(m_Pool.GetBlockSize(), std::memory_order_relaxed);
    m_nVictimCursor = -1;
    m_bCleanFirst = 0;
    m_bInit = 1;
    return KROZ_OK;
}

KroZMemVirtual* KroZMemVirtualManager::Create(unsigned int n, const KroZFileSpecify* pPath, KroZMemVirtualFileIO* pFileIO,
                                              int nGrowStep, int nMaxBlockNum)
{
    Guard structure(&m_StructureLock, __LINE__, kSourcePath);
    if (!IsInit())
        return nullptr;
    KroZMemVirtual* pVM = KroZNewNoThrow<KroZMemVirtual>(this);
    if (pVM == nullptr)
        return nullptr;
    if (pVM->Create(n, pPath, pFileIO, nGrowStep, nMaxBlockNum) != KROZ_OK) {
        delete pVM;
        return nullptr;
    }
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    m_VMList.InsBottom(pVM);
    return pVM;
}

KroZMemVirtual* KroZMemVirtualManager::Open(const KroZFileSpecify* pPath, KroZMemVirtualFileIO* pFileIO, int nGrowStep,
                                            int nMaxBlockNum)
{
    Guard structure(&m_StructureLock, __LINE__, kSourcePath);
    if (!IsInit())
        return nullptr;
    KroZMemVirtual* pVM = KroZNewNoThrow<KroZMemVirtual>(this);
    if (pVM != nullptr && pVM->Open(pPath, pFileIO, nGrowStep, nMaxBlockNum) == KROZ_OK) {
        Guard guard(&m_Lock, __LINE__, kSourcePath);
        m_VMList.InsBottom(pVM);
        return pVM;
    }
    delete pVM;
    return nullptr;
}

int KroZMemVirtualManager::FindVirtualMemory(const KroZMemVirtual* pVM) const
{
    for (int i = m_VMList.GetNum() - 1; i >= 0; --i) {
        if (m_VMList.Get(i) == pVM)
            return i;
    }
    return -1;
}

KROZSTATUS KroZMemVirtualManager::Unlist(KroZMemVirtual* pVM)
{
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    if (m_bInit == 0)
        return KROZ_ERR_BLOCK_NOT_INIT;
    const int i = pVM != nullptr ? FindVirtualMemory(pVM) : -1;
    if (i < 0)
        return KROZ_ERR_VM_NOT_IN_LIST;
    m_VMList.Del(i);
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtualManager::Dispose(KroZMemVirtual* pVM)
{
    Guard structure(&m_StructureLock, __LINE__, kSourcePath);
    const KROZSTATUS status = Unlist(pVM);
    if (status != KROZ_OK)
        return status;
    // Out of the list, its own lock before the manager's.
    pVM->Dispose();
    delete pVM;
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtualManager::Close(KroZMemVirtual* pVM)
{
    Guard structure(&m_StructureLock, __LINE__, kSourcePath);
    KROZSTATUS status = Unlist(pVM);
    if (status != KROZ_OK)
        return status;
    status = pVM->Close();
    delete pVM;
    return status;
}

void KroZMemVirtualManager::Forget(KroZMemVirtual* pVM)
{
    Guard structure(&m_StructureLock, __LINE__, kSourcePath);
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    const int i = FindVirtualMemory(pVM);
    if (i >= 0)
        m_VMList.Del(i);
}

KROZSTATUS KroZMemVirtualManager::End()
{
    Guard structure(&m_StructureLock, __LINE__, kSourcePath);
    if (!IsInit())
        return KROZ_ERR_BLOCK_NOT_INIT;
    for (int n = GetVirtualMemoryNum(); n > 0; --n)
        Dispose(GetVirtualMemory(0));
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    if (m_Pool.End() == KROZ_OK)
        m_bInit = 0;
    return KROZ_OK;
}

KroZMemVirtual* KroZMemVirtualManager::GetVirtualMemory(int i) const
{
    return static_cast<KroZMemVirtual*>(m_VMList.Get(i));
}

void KroZMemVirtualManager::SetCleanFirst(unsigned char bCleanFirst)
{
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    m_bCleanFirst = bCleanFirst;
}

unsigned char KroZMemVirtualManager::GetCleanFirst() const
{
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    return m_bCleanFirst;
}

int KroZMemVirtualManager::GetVictimCursor() const
{
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    return m_nVictimCursor;
}

int KroZMemVirtualManager::GetFreeRealMemBlockNum() const
{
    return m_Pool.GetBlockNum() - m_Pool.GetUsedNum();
}

// ---- the resident list ----

void KroZMemVirtualManager::LinkTop(KroZMemVirtualHandle* pHandle) { m_ResidentList.InsTop(pHandle); }

void KroZMemVirtualManager::LinkBottom(KroZMemVirtualHandle* pHandle) { m_ResidentList.InsBottom(pHandle); }

void KroZMemVirtualManager::MoveTop(KroZMemVirtualHandle* pHandle)
{
    m_ResidentList.Del(pHandle);
    m_ResidentList.InsTop(pHandle);
}

void KroZMemVirtualManager::MoveBottom(KroZMemVirtualHandle* pHandle)
{
    m_ResidentList.Del(pHandle);
    m_ResidentList.InsBottom(pHandle);
}

void KroZMemVirtualManager::Unlink(KroZMemVirtualHandle* pHandle) { m_ResidentList.Del(pHandle); }

KroZMemVirtualHandle* KroZMemVirtualManager::ResidentAt(int i) const
{
    return static_cast<KroZMemVirtualHandle*>(m_ResidentList.Get(i));
}

// ---- real memory ----

void* KroZMemVirtualManager::AllocRealMem(unsigned char bPageOut)
{
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    if (m_bInit == 0)
        return nullptr;
    if (void* p = m_Pool.Alloc())
        return p;
    return bPageOut ? PageOut() : nullptr;
}

void KroZMemVirtualManager::FreeRealMem(void* p)
{
    if (p == nullptr)
        return;
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    m_Pool.Free(p);
}

void* KroZMemVirtualManager::TryTake(KroZMemVirtualHandle* pHandle, bool bCleanOnly, bool* pbClean)
{
    *pbClean = false;
    if (pHandle == nullptr)
        return nullptr;
    // The owner is fixed for the table's life, and no table is freed while m_Lock is held.
    KroZMemVirtual* pOwner = pHandle->m_pOwner;
    if (!pOwner->m_Lock.LockNoWaitExclusive(__LINE__, kSourcePath))
        return nullptr;
    Guard owner(&pOwner->m_Lock, __LINE__, kSourcePath, 0);
    void* p = nullptr;
    // The entry may have changed between the list read and the owner's lock.
    if (pHandle->m_pMemory != nullptr && pHandle->m_nLockKind == KroZMemVirtualHandle::LOCK_NONE &&
        pHandle->m_nLockCount == 0) {
        const bool bClean = pHandle->m_nState == KroZMemVirtualHandle::STATE_CLEAN;
        const bool bTake = bClean || (!bCleanOnly && pHandle->m_nState == KroZMemVirtualHandle::STATE_DIRTY &&
                                      pOwner->WriteBlock(pHandle) == KROZ_OK);
        if (bTake) {
            *pbClean = bClean;
            m_ResidentList.Del(pHandle);
            p = pHandle->m_pMemory;
            pHandle->m_pMemory = nullptr;
        }
    }
    pOwner->m_Lock.UnlockExclusive();
    return p;
}

void* KroZMemVirtualManager::PageOut()
{
    const int n = m_ResidentList.GetNum();
    if (n == 0)
        return nullptr;
    int begin;
    bool bCleanOnly;
    bool bClean;
    if (m_nVictimCursor >= 0 && m_nVictimCursor < n && m_bCleanFirst != 0) {
        if (void* p = TryTake(ResidentAt(n - 1), true, &bClean)) {
            m_nVictimCursor = n - 1;
            return p;
        }
        begin = m_nVictimCursor;
        bCleanOnly = true;
    } else {
        m_nVictimCursor = n - 1;
        begin = n - 1;
        bCleanOnly = m_bCleanFirst != 0;
    }
    if (begin < 2 * n / 3) {
        begin = n - 1;
        bCleanOnly = false;
    }
    for (int i = begin; i >= 0; --i) {
        if (void* p = TryTake(ResidentAt(i), bCleanOnly, &bClean)) {
            if (bClean)
                m_nVictimCursor = i;
            return p;
        }
    }
    if (!bCleanOnly)
        return nullptr;
    for (int i = m_ResidentList.GetNum() - 1; i >= 0; --i) {
        if (void* p = TryTake(ResidentAt(i), false, &bClean)) {
            if (bClean)
                m_nVictimCursor = i;
            return p;
        }
    }
    return nullptr;
}

bool KroZMemVirtualManager::AnyResidentLocked() const
{
    for (int i = m_ResidentList.GetNum() - 1; i >= 0; --i) {
        const KroZMemVirtualHandle* pHandle = ResidentAt(i);
        if (pHandle != nullptr && pHandle->m_nLockCount > 0)
            return true;
    }
    return false;
}

KROZSTATUS KroZMemVirtualManager::ModifyRealMem(unsigned int nBlockNum)
{
    Guard structure(&m_StructureLock, __LINE__, kSourcePath);
    if (!IsInit())
        return KROZ_ERR_BLOCK_NOT_INIT;
    // Every virtual memory's lock, in list order, before the manager's: no block is locked,
    // unlocked or paged in while the pool is checked and resized.
    const int nVM = GetVirtualMemoryNum();
    for (int i = 0; i < nVM; ++i)
        GetVirtualMemory(i)->m_Lock.LockExclusive(__LINE__, kSourcePath);
    const KROZSTATUS status = ModifyRealMemLocked(nBlockNum);
    for (int i = nVM - 1; i >= 0; --i)
        GetVirtualMemory(i)->m_Lock.UnlockExclusive();
    return status;
}

KROZSTATUS KroZMemVirtualManager::ModifyRealMemLocked(unsigned int nBlockNum)
{
    Guard guard(&m_Lock, __LINE__, kSourcePath);
    if (m_bInit == 0)
        return KROZ_ERR_BLOCK_NOT_INIT;
    const auto current = static_cast<unsigned int>(m_Pool.GetBlockNum());
    if ((m_Pool.IsAddressChangeIfModify() != 0 || nBlockNum < current) && AnyResidentLocked())
        return KROZ_ERR_BLOCK_MODIFY;
    if (nBlockNum < current) {
        const auto base = reinterpret_cast<uintptr_t>(m_Pool.GetBase());
        const auto blockBytes = static_cast<uintptr_t>(GetBlockSize());
        for (int i = m_ResidentList.GetNum() - 1; i >= 0; --i) {
            KroZMemVirtualHandle* pHandle = ResidentAt(i);
            if ((reinterpret_cast<uintptr_t>(pHandle->m_pMemory) - base) / blockBytes < nBlockNum)
                continue;
            if (pHandle->m_nState == KroZMemVirtualHandle::STATE_DIRTY) {
                const KROZSTATUS status = pHandle->m_pOwner->WriteBlock(pHandle);
                if (status != KROZ_OK)
                    return status;
            }
            m_ResidentList.Del(pHandle);
            m_Pool.Free(pHandle->m_pMemory);
            pHandle->m_pMemory = nullptr;
        }
    }
    const KROZSTATUS status = m_Pool.ModifyBlockNum(nBlockNum);
    if (status == 1) {
        for (int i = m_ResidentList.GetNum() - 1; i >= 0; --i) {
            KroZMemVirtualHandle* pHandle = ResidentAt(i);
            pHandle->m_pMemory = m_Pool.UpdateAddress(pHandle->m_pMemory);
        }
    }
    return status;
}
