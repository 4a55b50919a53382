#include "KroZObjContainer.h"

namespace {

// The source record containers leave in their lock, readable in a memory dump.
constexpr char const* kContainerFile = "KroBasicLibs/KroZ/KroZObjContainer";
constexpr int kLineContainer = 691;
constexpr int kLineTwoContainers = 697;
constexpr int kLineDetach = 710;
constexpr int kLineDetachForce = 718;

void LockContents(KroZObjContents* p)
{
    p->m_sem.LockExclusive(0, nullptr, nullptr, nullptr);
}

bool TryLockContents(KroZObjContents* p)
{
    return p->m_sem.LockNoWaitExclusive(0, nullptr);
}

// Counts a new reference. The statistics see an object once, from the reference that makes it
// counted to the release that uncounts it, so the live count always balances.
void AddReference(KroZObjContents* p, uint32_t size)
{
    int32_t previous = p->KroZObjContentsRefCnt++;
    if (previous <= 0 && p->KroZObjContentsFreeOnDestract == 0) {
        if (size != 0) {
            p->m_Bytes = size;
        }
        KroZObjContainerBase::m_AllocatedMemoryBytes.Add(static_cast<long long>(p->m_Bytes));
        p->KroZObjContentsFreeOnDestract = 1;
    }
}

// Takes the object out of the statistics; its size is read before any finalisation.
void Uncount(KroZObjContents* p)
{
    uint32_t bytes = p->m_Bytes;
    p->KroZObjContentsFreeOnDestract = 0;
    KroZObjContainerBase::m_AllocatedMemoryBytes.Sub(static_cast<long long>(bytes));
}

// The last reference is gone and the object's lock released: the object decides its end.
void FinaliseLast(KroZObjContents* p)
{
    if (p->KroZObjContentsAutomaticFinalize()) {
        p->m_nDebugNumber = KroZObjContents::kLifeDeletedByContainer;
        delete p;
    }
}

}  // namespace

KroZInterlockedCounter<long long> KroZObjContainerBase::m_AllocatedMemoryBytes;

// ---- KroZObjContents ----

KroZObjContents::KroZObjContents()
    : KroZObjContentsRefCnt(0), KroZObjContentsFreeOnDestract(0), m_Bytes(0), m_nDebugNumber(kLifeConstructed)
{
}

KroZObjContents::KroZObjContents(KroZObjContents const&)
    : KroZObjContentsRefCnt(0), KroZObjContentsFreeOnDestract(0), m_Bytes(0), m_nDebugNumber(kLifeCopyConstructed)
{
}

bool KroZObjContents::KroZObjContentsAutomaticFinalize()
{
    return true;
}

KroZObjContents::~KroZObjContents()
{
    if (m_nDebugNumber == kLifeDisposing) {
        m_nDebugNumber = kLifeDisposed;
    } else if (m_nDebugNumber == kLifeConstructed || m_nDebugNumber == kLifeCopyConstructed) {
        m_nDebugNumber = kLifeDestroyed;
    }
    KroZObjContentsFreeOnDestract = 0;
    KroZObjContentsRefCnt = 0;
}

// ---- Guards ----

KroZObjContainerReferenceBase::KroZObjContainerReferenceBase(KroZObjContainerReferenceBase&& other) noexcept
{
    MoveFrom(other);
}

KroZObjContainerReferenceBase& KroZObjContainerReferenceBase::operator=(KroZObjContainerReferenceBase&& other) noexcept
{
    if (this != &other) {
        ReleaseHeld();
        MoveFrom(other);
    }
    return *this;
}

KroZObjContainerReferenceBase::~KroZObjContainerReferenceBase()
{
    ReleaseHeld();
}

void KroZObjContainerReferenceBase::MoveFrom(KroZObjContainerReferenceBase& other)
{
    m_pContainer = other.m_pContainer;
    m_pContents = other.m_pContents;
    m_bContainerLocked = other.m_bContainerLocked;
    m_bContentsLocked = other.m_bContentsLocked;
    other.m_pContainer = nullptr;
    other.m_pContents = nullptr;
    other.m_bContainerLocked = 0;
    other.m_bContentsLocked = 0;
}

void KroZObjContainerReferenceBase::ReleaseHeld()
{
    SetContainer(nullptr, 0, 0, 0);
}

void KroZObjContainerReferenceBase::Adopt(KroZObjContainerBase* pContainer, KroZObjContents* pContents,
                                          bool bContainerLocked, bool bContentsLocked)
{
    if (m_bContentsLocked != 0 && m_pContents != nullptr) {
        m_pContents->m_sem.UnlockExclusive();
    }
    if (m_bContainerLocked != 0 && m_pContainer != nullptr) {
        m_pContainer->m_sem.UnlockExclusive();
    }
    m_pContainer = pContainer;
    m_pContents = pContents;
    m_bContainerLocked = bContainerLocked ? 1 : 0;
    m_bContentsLocked = bContentsLocked ? 1 : 0;
}

int32_t KroZObjContainerReferenceBase::SetContainer(KroZObjContainerBase* pContainer, uint8_t bNoWait,
                                                    uint8_t bLockContainer, uint8_t bLockContents)
{
    if (pContainer == m_pContainer) {
        return 0;
    }
    if (pContainer == nullptr) {
        Adopt(nullptr, nullptr, false, false);
        return 0;
    }
    bool bContainerLocked = false;
    if (bLockContainer != 0) {
        if (bNoWait == 0) {
            pContainer->m_sem.LockExclusive(kLineContainer, kContainerFile, nullptr, nullptr);
        } else if (!pContainer->m_sem.LockNoWaitExclusive(kLineContainer, kContainerFile)) {
            return -1;
        }
        bContainerLocked = true;
    }
    KroZObjContents* pContents = pContainer->m_p;
    bool bContentsLocked = false;
    if (bNoWait != 0 && (pContents == nullptr || (bLockContents != 0 && !TryLockContents(pContents)))) {
        if (bContainerLocked) {
            pContainer->m_sem.UnlockExclusive();
        }
        return -1;
    }
    if (pContents != nullptr && bLockContents != 0) {
        if (bNoWait == 0) {
            LockContents(pContents);
        }
        bContentsLocked = true;
    }
    Adopt(pContainer, pContents, bContainerLocked, bContentsLocked);
    return 0;
}

int32_t KroZObjContainerModifyBase::SetContents(KroZObjContents* pNew, uint32_t size)
{
    if (m_pContainer == nullptr) {
        return pNew == nullptr ? 0 : -1;
    }
    if (pNew != nullptr) {
        LockContents(pNew);
        AddReference(pNew, size);
    }
    KroZObjContents* pOld = m_pContainer->m_p;
    m_pContainer->m_p = pNew;
    bool bOldLocked = m_bContentsLocked != 0 && pOld != nullptr && pOld == m_pContents;
    m_pContents = pNew;
    m_bContentsLocked = pNew != nullptr ? 1 : 0;
    if (pOld == nullptr) {
        return 0;
    }
    bool bLast = pOld->KroZObjContentsRefCnt > 0 && --pOld->KroZObjContentsRefCnt == 0
                 && pOld->KroZObjContentsFreeOnDestract != 0;
    if (bLast) {
        Uncount(pOld);
    }
    // This guard's hold goes before finalising, as in the core step, so that an object which
    // survives its finalisation is not left locked.
    if (bOldLocked) {
        pOld->m_sem.UnlockExclusive();
    }
    if (bLast) {
        FinaliseLast(pOld);
    }
    return 0;
}

// ---- KroZObjContainerBase ----

KroZObjContainerBase::KroZObjContainerBase() : m_p(nullptr) {}

KroZObjContainerBase::KroZObjContainerBase(KroZObjContainerBase const& other) : m_p(nullptr)
{
    ReleaseAndSet(other);
}

KroZObjContainerBase& KroZObjContainerBase::operator=(KroZObjContainerBase const& other)
{
    ReleaseAndSet(other);
    return *this;
}

KroZObjContainerBase::~KroZObjContainerBase()
{
    m_sem.LockExclusive(0, nullptr, nullptr, nullptr);
    _ReleaseAndSet(nullptr, 0, 0, nullptr, 0, 1);
    m_sem.UnlockExclusive();
}

void KroZObjContainerBase::ReleaseAndSet(KroZObjContents* pNew, uint32_t size)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_sem, kLineContainer, kContainerFile, 1);
    _ReleaseAndSet(pNew, size, 0, nullptr, 0, 1);
}

void KroZObjContainerBase::ReleaseAndSet(KroZObjContainerBase const& other)
{
    KroZStBlockMulti<KroZBlockSemaphoreX> locks(&m_sem, &other.m_sem, kLineTwoContainers, kContainerFile);
    _ReleaseAndSet(other.m_p, 0, 0, nullptr, 0, 1);
}

KroZObjContents* KroZObjContainerBase::Detach(uint8_t* pbLast)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_sem, kLineDetach, kContainerFile, 1);
    return _ReleaseAndSet(nullptr, 0, 1, pbLast, 0, 1);
}

KroZObjContents* KroZObjContainerBase::DetachForce()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_sem, kLineDetachForce, kContainerFile, 1);
    return _ReleaseAndSet(nullptr, 0, 0, nullptr, 1, 1);
}

KroZObjContents* KroZObjContainerBase::_ReleaseAndSet(KroZObjContents* pNew, uint32_t size, uint8_t bDetach,
                                                      uint8_t* pbLast, uint8_t bForce, uint8_t bLockContents)
{
    if (pNew != nullptr) {
        if (bLockContents != 0) {
            LockContents(pNew);
        }
        AddReference(pNew, size);
        if (bLockContents != 0) {
            pNew->m_sem.UnlockExclusive();
        }
    }
    KroZObjContents* pOld = m_p;
    m_p = pNew;
    if (pOld == nullptr) {
        return nullptr;
    }

    bool bLocked = bLockContents != 0;
    if (bLocked) {
        LockContents(pOld);
    }
    bool bHandOver = bDetach != 0 || bForce != 0;
    KroZObjContents* pHanded = nullptr;
    bool bFinalised = false;
    int32_t count = pOld->KroZObjContentsRefCnt;
    if (count > 0) {
        pOld->KroZObjContentsRefCnt = count - 1;
        if (count > 1) {
            // Still held elsewhere: a detach may see it (flag 0), but nobody takes it away from
            // its other holders, not even a forced detach.
            if (bDetach != 0 && pbLast != nullptr) {
                *pbLast = 0;
                pHanded = pOld;
            }
        } else if (pOld->KroZObjContentsFreeOnDestract != 0) {
            Uncount(pOld);
            if (bHandOver) {
                if (pbLast != nullptr) {
                    *pbLast = 1;
                }
                pHanded = pOld;
            } else {
                if (bLocked) {
                    pOld->m_sem.UnlockExclusive();
                    bLocked = false;
                }
                bFinalised = true;
                FinaliseLast(pOld);
            }
        }
    }
    if (bLocked) {
        pOld->m_sem.UnlockExclusive();
    }
    if (bHandOver) {
        return pHanded;
    }
    return bFinalised ? nullptr : pOld;
}

KroZObjContainerReferenceBase KroZObjContainerBase::LockForReference(uint8_t bNoWait, uint8_t bLockContainer,
                                                                     uint8_t bLockContents)
{
    KroZObjContainerReferenceBase guard;
    guard.SetContainer(this, bNoWait, bLockContainer, bLockContents);
    return guard;
}

KroZObjContainerModifyBase KroZObjContainerBase::LockForModify(uint8_t bNoWait)
{
    KroZObjContainerModifyBase guard;
    guard.SetContainer(this, bNoWait, 1, 1);
    return guard;
}

KroZObjContainerBase::TryResult KroZObjContainerBase::TryGrant(bool bLockContainer, KroZObjContents const* pHeld,
                                                               KroZObjContents** ppContents,
                                                               bool* pbContentsLocked) const
{
    if (bLockContainer && !m_sem.LockNoWaitExclusive(kLineContainer, kContainerFile)) {
        return TryResult::kBusy;
    }
    KroZObjContents* p = m_p;
    TryResult result = TryResult::kGranted;
    if (p == nullptr) {
        result = TryResult::kEmpty;
    } else if (p != pHeld && !TryLockContents(p)) {
        result = TryResult::kBusy;
    }
    if (result != TryResult::kGranted) {
        if (bLockContainer) {
            m_sem.UnlockExclusive();
        }
        return result;
    }
    *ppContents = p;
    *pbContentsLocked = p != pHeld;
    return result;
}

KroZObjContainerBase::TryResult KroZObjContainerBase::TryLockPair(KroZObjContainerBase const& other,
                                                                  KroZObjContainerReferenceBase& mine,
                                                                  KroZObjContainerReferenceBase& theirs) const
{
    KroZObjContents* pMine = nullptr;
    bool bMineLocked = false;
    TryResult result = TryGrant(true, nullptr, &pMine, &bMineLocked);
    if (result != TryResult::kGranted) {
        return result;
    }
    bool bSameContainer = &other == this;
    KroZObjContents* pTheirs = nullptr;
    bool bTheirsLocked = false;
    result = other.TryGrant(!bSameContainer, pMine, &pTheirs, &bTheirsLocked);
    if (result != TryResult::kGranted) {
        pMine->m_sem.UnlockExclusive();
        m_sem.UnlockExclusive();
        return result;
    }
    // Guards hand out the container only to reach its object; locking never changes it.
    mine.Adopt(const_cast<KroZObjContainerBase*>(this), pMine, true, bMineLocked);
    theirs.Adopt(const_cast<KroZObjContainerBase*>(&other), pTheirs, !bSameContainer, bTheirsLocked);
    return result;
}

template <class Guard>
Guard KroZObjContainerBase::MultiLock(KroZObjContainerBase const& other, KroZObjContainerReferenceBase* pOther,
                                      uint8_t bNoRetry) const
{
    Guard mine;
    if (pOther == nullptr) {
        return mine;
    }
    pOther->SetContainer(nullptr, 0, 0, 0);
    for (;;) {
        TryResult result = TryLockPair(other, mine, *pOther);
        // An empty holder is never granted: waiting for it would never end.
        if (result != TryResult::kBusy || bNoRetry != 0) {
            return mine;
        }
        KroZSemaphoreX::Wait(1);
    }
}

KroZObjContainerModifyBase KroZObjContainerBase::MultiLockForModifyReference(KroZObjContainerBase const& other,
                                                                             KroZObjContainerReferenceBase* pOther,
                                                                             uint8_t bNoRetry)
{
    return MultiLock<KroZObjContainerModifyBase>(other, pOther, bNoRetry);
}

KroZObjContainerReferenceBase KroZObjContainerBase::MultiLockForReference(KroZObjContainerBase const& other,
                                                                          KroZObjContainerReferenceBase* pOther,
                                                                          uint8_t bNoRetry) const
{
    return MultiLock<KroZObjContainerReferenceBase>(other, pOther, bNoRetry);
}
