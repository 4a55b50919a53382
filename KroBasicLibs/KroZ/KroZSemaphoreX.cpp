#include "KroZSemaphoreX.h"

#include "KroZDebug.h"
#include "KroZProgress.h"
#include "Timing.h"

#include <algorithm>
#include <new>

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZSemaphoreX";

void PauseHint()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Idle wait objects, last in first out; guarded by KroZSemaphoreX::m_sem4WaitObjectPool. The
// objects live until the program ends, so a releaser that read a wait object just before its
// last sleeper left may still signal it safely.
struct WaitObjectPool {
    KroZSemaphoreXWaitObject* pHead = nullptr;
    int32_t nCount = 0;

    ~WaitObjectPool()
    {
        while (pHead != nullptr) {
            KroZSemaphoreXWaitObject* pObject = pHead;
            pHead = pObject->m_pPoolNext;
            delete pObject;
        }
    }
};

WaitObjectPool& Pool()
{
    static WaitObjectPool pool;
    return pool;
}

// The inner spin locks as scopes.
class SpinHold {
public:
    explicit SpinHold(KroZSemaphoreXSpin& spin) : m_spin(spin) { m_spin.LockSpinWait(); }
    ~SpinHold() { m_spin.Unlock(); }
    SpinHold(const SpinHold&) = delete;
    SpinHold& operator=(const SpinHold&) = delete;

private:
    KroZSemaphoreXSpin& m_spin;
};

// Quiet assertion lines of the sleep phase, per queue.
struct QueueAssertLines {
    int noObjectButCount;
    int notPositiveAfterIncrease;
    int notPositiveBeforeDecrease;
};
constexpr QueueAssertLines kPriorityQueueLines{1406, 1410, 1435};
constexpr QueueAssertLines kCommonQueueLines{1449, 1453, 1478};

// The module's static initialisation makes the thread running it the main thread.
[[maybe_unused]] const int32_t g_initialised = KroZSemaphoreX::Init();

} // namespace

std::atomic<bool> KroZSemaphoreXSpin::m_bLockFastEnable{false};
std::atomic<bool> KroZSemaphoreXSpin::m_bSupportSSE2{false};

std::atomic<bool> KroZSemaphoreX::m_bInit{false};
std::atomic<MPTaskID> KroZSemaphoreX::m_MainTID{nullptr};
std::atomic<int32_t> KroZSemaphoreX::m_nSpinLoopCountDefault{1000};
std::atomic<int32_t> KroZSemaphoreX::m_nZeroLoopCountDefault{50};
std::atomic<bool> KroZSemaphoreX::m_bLockFastEnable{false};
KroZSemaphoreXSpin KroZSemaphoreX::m_sem4WaitObjectPool;
std::atomic<int32_t> KroZSemaphoreX::ms_ListCnt[3] = {};

// ---- lock word ----

bool KroZSemaphoreXSpin::LockNoWait()
{
    int64_t value = m_Semaphore.load(std::memory_order_relaxed);
    // Only a free word is written, so a corrupt one stays visible as it was found.
    if (value == 0 && m_Semaphore.compare_exchange_strong(value, 1, std::memory_order_acquire,
                                                          std::memory_order_relaxed))
        return true;
    if (value == 0 || value == 1) {
        if (m_bSupportSSE2) {
            PauseHint();
            PauseHint();
        }
        return false;
    }
    ErrorFunc4Lock(value);
    return false;
}

void KroZSemaphoreXSpin::Unlock()
{
    m_Semaphore.exchange(0, std::memory_order_release);
}

void KroZSemaphoreXSpin::LockSpinWait()
{
    while (!LockNoWait()) {
        if (!m_bLockFastEnable)
            Wait4SingleProcessor(1);
    }
}

void KroZSemaphoreXSpin::Wait4SingleProcessor(int32_t milliseconds)
{
    KroZSemaphoreX::Wait(milliseconds);
}

void KroZSemaphoreXSpin::ErrorFunc4Lock(int64_t /*value*/)
{
    KroZDebug::Assert(0, "KroBasicLibs/KroZ/KroZSemaphoreX2", 25,
                      "KroZSemaphoreXSpin::ErrorFunc4Lock() メモリが破壊されています。", 1, 0, nullptr);
}

// ---- wait objects ----

KroZSemaphoreXWaitObject::KroZSemaphoreXWaitObject()
{
    // Without a semaphore the sleeper falls back to plain sleeps of the same steps.
    if (MPCreateSemaphore(1, 1, &m_semaphore) != noErr)
        m_semaphore = nullptr;
}

KroZSemaphoreXWaitObject::~KroZSemaphoreXWaitObject()
{
    if (m_semaphore != nullptr)
        MPDeleteSemaphore(m_semaphore);
}

KroZSemaphoreXWaitObject* KroZSemaphoreX::AllocWaitObject()
{
    KroZSemaphoreXWaitObject* pObject = nullptr;
    {
        SpinHold hold(m_sem4WaitObjectPool);
        WaitObjectPool& pool = Pool();
        if (pool.pHead != nullptr) {
            pObject = pool.pHead;
            pool.pHead = pObject->m_pPoolNext;
            pObject->m_pPoolNext = nullptr;
            --pool.nCount;
        }
    }
    if (pObject != nullptr)
        return pObject;
    return new (std::nothrow) KroZSemaphoreXWaitObject;
}

void KroZSemaphoreX::FreeWaitObject(KroZSemaphoreXWaitObject* pObject)
{
    if (pObject == nullptr)
        return;
    SpinHold hold(m_sem4WaitObjectPool);
    WaitObjectPool& pool = Pool();
    pObject->m_pPoolNext = pool.pHead;
    pool.pHead = pObject;
    ++pool.nCount;
}

int32_t KroZSemaphoreX::GetWaitObjectPoolCount()
{
    SpinHold hold(m_sem4WaitObjectPool);
    return Pool().nCount;
}

void KroZSemaphoreX::UnlockWaitObject(KroZSemaphoreXWaitObject* pObject)
{
    SignalWaitObject(pObject);
}

void KroZSemaphoreX::SignalWaitObject(KroZSemaphoreXWaitObject* pObject)
{
    if (pObject != nullptr && pObject->m_semaphore != nullptr)
        MPSignalSemaphore(pObject->m_semaphore);
}

// ---- class set-up ----

int32_t KroZSemaphoreX::Init()
{
    if (m_bInit)
        return 0;
    m_MainTID = MPCurrentTaskID();
    const bool bSeveral = MPProcessors() >= 2;
    m_bLockFastEnable = bSeveral;
    KroZSemaphoreXSpin::m_bLockFastEnable = bSeveral;
    // On one processor spinning only burns the holder's time slice.
    m_nSpinLoopCountDefault = bSeveral ? 1000 : 0;
    m_nZeroLoopCountDefault = bSeveral ? 50 : 0;
    KroZSemaphoreXSpin::m_bSupportSSE2 = true;
    m_bInit = true;
    // Built now, during static initialisation, so that they outlive the engine's static objects
    // (the roots are locks themselves, hence after m_bInit).
    Pool();
    RootList(_LIST_KIND_1);
    return 0;
}

MPTaskID KroZSemaphoreX::GetTID()
{
    return MPCurrentTaskID();
}

void KroZSemaphoreX::Wait(int32_t milliseconds)
{
    if (milliseconds <= 0)
        MPYield();
    else
        SleepMilliseconds(static_cast<UInt32>(milliseconds));
}

void KroZSemaphoreX::WaitFast()
{
    if (m_bLockFastEnable)
        MPYield();
    else
        Wait(1);
}

// ---- the record ----

KroZSemaphoreX::KroZSemaphoreX()
    : m_lockTID(nullptr),
      m_lockCnt(0),
      m_LineNo(kLineNew),
      m_pFileName(kFileNew),
      m_pprySuspendSemaphore(nullptr),
      m_nPryWaitCount(0),
      m_pSuspendSemaphore(nullptr),
      m_nWaitCount(0),
      m_bpryWaiting(false),
      m_nSpinLoopCount(0),
      m_nZeroLoopCount(0),
      m_pryTID(nullptr),
      m_pPrev(this),
      m_pNext(this),
      m_ListKind(_LIST_KIND_NONE),
      m_pListingName(nullptr)
{
    if (!m_bInit)
        Init();
    m_nSpinLoopCount = m_nSpinLoopCountDefault;
    m_nZeroLoopCount = m_nZeroLoopCountDefault;
    m_pryTID = m_MainTID;
}

KroZSemaphoreX::~KroZSemaphoreX()
{
    m_LineNo.store(kLineDeleted, std::memory_order_relaxed);
    m_pFileName.store(kFileDeleted, std::memory_order_relaxed);
    DisConnectList();
}

void KroZSemaphoreX::Record(MPTaskID task, int nLine, const char* pFileName)
{
    m_lockTID.store(task, std::memory_order_relaxed);
    m_LineNo.store(nLine, std::memory_order_relaxed);
    m_pFileName.store(pFileName, std::memory_order_relaxed);
}

void KroZSemaphoreX::Release()
{
    m_LineNo.store(kLineUnlocked, std::memory_order_relaxed);
    m_pFileName.store(kFileUnlocked, std::memory_order_relaxed);
    m_lockTID.store(nullptr, std::memory_order_relaxed);
    // Read before the word is freed: afterwards the next holder may already have destroyed us.
    KroZSemaphoreXWaitObject* pTarget = m_pprySuspendSemaphore.load(std::memory_order_acquire);
    if (pTarget == nullptr)
        pTarget = m_pSuspendSemaphore.load(std::memory_order_acquire);
    m_sem.Unlock();
    SignalWaitObject(pTarget);
}

int32_t KroZSemaphoreX::GetPryWaitCount()
{
    SpinHold hold(m_semInternal);
    return m_nPryWaitCount;
}

int32_t KroZSemaphoreX::GetWaitCount()
{
    SpinHold hold(m_semInternal);
    return m_nWaitCount;
}

// ---- acquiring ----

bool KroZSemaphoreX::Lock(int nLine, const char* pFileName, KroZProgress* pProgress,
                          KroZSemaphoreXAnalize* pAnalize)
{
    const MPTaskID task = GetTID();
    if (!m_sem.LockNoWait() && !LockInternal(task, -1, pProgress, pAnalize))
        return false;
    Record(task, nLine, pFileName);
    return true;
}

bool KroZSemaphoreX::LockInternal(MPTaskID task, int32_t nTimeOut, KroZProgress* pProgress,
                                  KroZSemaphoreXAnalize* pAnalize)
{
    const bool bMain = task == m_pryTID;
    if (bMain)
        m_bpryWaiting.store(true, std::memory_order_relaxed);
    bool bLocked = m_sem.LockNoWait();
    // Others leave the spinning to a waiting main thread.
    if (!bLocked && m_nSpinLoopCount > 0 && (bMain || !m_bpryWaiting.load(std::memory_order_relaxed)))
        bLocked = LockSpin(m_nSpinLoopCount, pAnalize);
    if (!bLocked)
        bLocked = LockWithSleepAfterZeroSleep(task, nTimeOut, pProgress, pAnalize);
    // Cleared on failure too: a stale flag would hold the others back for good.
    if (bMain)
        m_bpryWaiting.store(false, std::memory_order_relaxed);
    return bLocked;
}

bool KroZSemaphoreX::LockSpin(int32_t nCount, KroZSemaphoreXAnalize* pAnalize)
{
    int32_t nFailed = 0;
    bool bLocked = false;
    while (nFailed < nCount) {
        if (m_sem.LockNoWait()) {
            bLocked = true;
            break;
        }
        ++nFailed;
    }
    if (pAnalize != nullptr && nFailed > 30)
        pAnalize->AnalizeSpin(nFailed, nCount, bLocked);
    return bLocked;
}

bool KroZSemaphoreX::LockWithSleepAfterZeroSleep(MPTaskID task, int32_t nTimeOut, KroZProgress* pProgress,
                                                 KroZSemaphoreXAnalize* pAnalize)
{
    if (m_sem.LockNoWait())
        return true;
    if (m_nZeroLoopCount > 0 && LockZeroSleep(m_nZeroLoopCount, task, this, pAnalize))
        return true;
    return LockWithSleep(task, this, nTimeOut, pProgress, pAnalize);
}

bool KroZSemaphoreX::LockZeroSleep(int32_t nRounds, MPTaskID task, KroZSemaphoreX* pLock,
                                   KroZSemaphoreXAnalize* pAnalize)
{
    bool bLocked = false;
    int32_t nDone = 0;
    while (nDone < nRounds && !bLocked) {
        ++nDone;
        const bool bStandBack = task != m_pryTID && m_bpryWaiting.load(std::memory_order_relaxed);
        if (!bStandBack)
            bLocked = m_sem.LockNoWait();
        if (!bLocked)
            MPYield();
    }
    if (pAnalize != nullptr)
        pAnalize->AnalizeZeroSleep(nDone, nRounds, bLocked, task, pLock);
    return bLocked;
}

bool KroZSemaphoreX::LockWithSleep(MPTaskID task, KroZSemaphoreX* pLock, int32_t nTimeOut,
                                   KroZProgress* pProgress, KroZSemaphoreXAnalize* pAnalize)
{
    if (m_sem.LockNoWait())
        return true;
    // With a progress object the steps stay short so that a cancel is seen at once.
    const int32_t nLargestStep = pProgress != nullptr ? 1 : 100;
    const bool bPriority = task == m_pryTID;
    std::atomic<KroZSemaphoreXWaitObject*>& queueObject = bPriority ? m_pprySuspendSemaphore : m_pSuspendSemaphore;
    int32_t& queueCount = bPriority ? m_nPryWaitCount : m_nWaitCount;
    const QueueAssertLines& lines = bPriority ? kPriorityQueueLines : kCommonQueueLines;

    KroZSemaphoreXWaitObject* pObject;
    {
        SpinHold hold(m_semInternal);
        pObject = queueObject.load(std::memory_order_relaxed);
        if (pObject == nullptr) {
            KroZDebug::Assert(queueCount == 0, kSourcePath, lines.noObjectButCount, "WaitCount != 0");
            pObject = AllocWaitObject();
            queueObject.store(pObject, std::memory_order_release);
        }
        if (pObject != nullptr) {
            ++queueCount;
            KroZDebug::Assert(queueCount > 0, kSourcePath, lines.notPositiveAfterIncrease, "WaitCount <= 0");
        }
    }

    bool bLocked = false;
    int32_t nStep = 1;
    int32_t nWaited = 0;
    for (;;) {
        if (m_sem.LockNoWait()) {
            bLocked = true;
            break;
        }
        if (pObject != nullptr && pObject->m_semaphore != nullptr)
            MPWaitOnSemaphore(pObject->m_semaphore, nStep);
        else
            Wait(nStep);
        if (m_sem.LockNoWait()) {
            bLocked = true;
            break;
        }
        if (nTimeOut >= 0) {
            nWaited += nStep;
            if (nWaited >= nTimeOut)
                break;
        }
        if (pProgress != nullptr && pProgress->IsCancel())
            break;
        nStep = std::min(nStep + 1, nLargestStep);
        if (nTimeOut >= 0)
            nStep = std::min(nStep, nTimeOut - nWaited);
    }

    if (pObject != nullptr) {
        KroZSemaphoreXWaitObject* pToPool = nullptr;
        {
            SpinHold hold(m_semInternal);
            KroZDebug::Assert(queueCount > 0, kSourcePath, lines.notPositiveBeforeDecrease, "WaitCount <= 0");
            --queueCount;
            if (queueCount < 1) {
                pToPool = queueObject.load(std::memory_order_relaxed);
                queueObject.store(nullptr, std::memory_order_release);
            }
        }
        FreeWaitObject(pToPool);
    }
    if (pAnalize != nullptr)
        pAnalize->AnalizeLongSleep(task, pLock, m_pryTID, bLocked, -1);
    return bLocked;
}

bool KroZSemaphoreX::LockExclusive(int nLine, const char* pFileName, KroZProgress* pProgress,
                                   KroZSemaphoreXAnalize* pAnalize)
{
    const MPTaskID task = GetTID();
    if (!m_sem.LockNoWait()) {
        if (m_lockTID.load(std::memory_order_relaxed) == task) {
            m_lockCnt.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
        if (!LockInternal(task, -1, pProgress, pAnalize))
            return false;
    }
    Record(task, nLine, pFileName);
    m_lockCnt.store(1, std::memory_order_relaxed);
    return true;
}

bool KroZSemaphoreX::LockNoWaitExclusive(int nLine, const char* pFileName)
{
    const MPTaskID task = GetTID();
    if (m_sem.LockNoWait()) {
        Record(task, nLine, pFileName);
        m_lockCnt.store(1, std::memory_order_relaxed);
        return true;
    }
    if (m_lockTID.load(std::memory_order_relaxed) == task) {
        m_lockCnt.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    return false;
}

void KroZSemaphoreX::UnlockExclusive()
{
    const int32_t nCount = m_lockCnt.load(std::memory_order_relaxed);
    if (nCount <= 0)
        return;
    m_lockCnt.store(nCount - 1, std::memory_order_relaxed);
    if (nCount == 1)
        Release();
}

bool KroZSemaphoreX::LockWithTimeOut(int32_t nTimeOut, int nLine, const char* pFileName,
                                     KroZSemaphoreXAnalize* pAnalize)
{
    const MPTaskID task = GetTID();
    if (!m_sem.LockNoWait()) {
        if (nTimeOut == 0 || !LockInternal(task, nTimeOut < 0 ? -1 : nTimeOut, nullptr, pAnalize))
            return false;
    }
    Record(task, nLine, pFileName);
    return true;
}

bool KroZSemaphoreX::LockNoWait(int nLine, const char* pFileName)
{
    if (!m_sem.LockNoWait())
        return false;
    Record(GetTID(), nLine, pFileName);
    return true;
}

void KroZSemaphoreX::Unlock()
{
    Release();
}

void KroZSemaphoreX::MultiLock(KroZSemaphoreX* pLock1, KroZSemaphoreX* pLock2, int nLine, const char* pFileName)
{
    for (;;) {
        pLock1->Lock(nLine, pFileName);
        if (pLock2->LockNoWait(nLine, pFileName))
            return;
        pLock1->Unlock();
        pLock2->Lock(nLine, pFileName);
        if (pLock1->LockNoWait(nLine, pFileName))
            return;
        pLock2->Unlock();
    }
}

void KroZSemaphoreX::MultiLockExclusive(KroZSemaphoreX* pLock1, KroZSemaphoreX* pLock2, int nLine,
                                        const char* pFileName)
{
    for (;;) {
        pLock1->LockExclusive(nLine, pFileName);
        if (pLock2->LockNoWaitExclusive(nLine, pFileName))
            return;
        pLock1->UnlockExclusive();
        pLock2->LockExclusive(nLine, pFileName);
        if (pLock1->LockNoWaitExclusive(nLine, pFileName))
            return;
        pLock2->UnlockExclusive();
    }
}

// ---- diagnostic rings ----

KroZSemaphoreX* KroZSemaphoreX::RootList(_LIST_KIND kind)
{
    // Built on first use, so locks in other translation units may join during static
    // initialisation; root 0 is never a ring.
    static KroZSemaphoreX roots[3];
    return kind == _LIST_KIND_1 || kind == _LIST_KIND_2 ? &roots[kind] : nullptr;
}

void KroZSemaphoreX::LockRoot()
{
    Lock(0, nullptr);
}

int32_t KroZSemaphoreX::ConnectList(_LIST_KIND kind, const char* pName)
{
    KroZSemaphoreX* pRoot = RootList(kind);
    if (pRoot == nullptr)
        return -1;
    int32_t nResult = -1;
    pRoot->LockRoot();
    if (m_pNext == this) {
        m_ListKind = kind;
        m_pListingName = pName;
        m_pPrev = pRoot;
        m_pNext = pRoot->m_pNext;
        pRoot->m_pNext->m_pPrev = this;
        pRoot->m_pNext = this;
        ms_ListCnt[kind].fetch_add(1, std::memory_order_relaxed);
        nResult = 0;
    }
    pRoot->Unlock();
    return nResult;
}

int32_t KroZSemaphoreX::DisConnectList()
{
    KroZSemaphoreX* pRoot = RootList(static_cast<_LIST_KIND>(m_ListKind));
    if (pRoot == nullptr)
        return -1;
    const int32_t kind = m_ListKind;
    int32_t nResult = -1;
    pRoot->LockRoot();
    if (m_pNext != this) {
        m_pPrev->m_pNext = m_pNext;
        m_pNext->m_pPrev = m_pPrev;
        m_pPrev = this;
        m_pNext = this;
        ms_ListCnt[kind].fetch_sub(1, std::memory_order_relaxed);
        m_ListKind = _LIST_KIND_NONE;
        m_pListingName = nullptr;
        nResult = 0;
    }
    pRoot->Unlock();
    return nResult;
}

KroZSemaphoreX* KroZSemaphoreX::FindHeldFrom(KroZSemaphoreX* pRoot, KroZSemaphoreX* pStart, MPTaskID task)
{
    // A member that turns out free is taken and given back at once; one held by another task
    // never blocks the walk.
    for (KroZSemaphoreX* pMember = pStart; pMember != pRoot; pMember = pMember->m_pNext) {
        if (pMember->m_sem.LockNoWait()) {
            pMember->Record(task, 0, nullptr);
            pMember->Release();
        } else if (pMember->m_lockTID.load(std::memory_order_relaxed) == task) {
            return pMember;
        }
    }
    return nullptr;
}

KroZSemaphoreX* KroZSemaphoreX::SearchLockedSemaphore(_LIST_KIND kind, KroZSemaphoreX* pAfter)
{
    KroZSemaphoreX* pRoot = RootList(kind);
    if (pRoot == nullptr)
        return nullptr;
    pRoot->LockRoot();
    KroZSemaphoreX* pFound = FindHeldFrom(pRoot, pAfter != nullptr ? pAfter->m_pNext : pRoot->m_pNext, GetTID());
    pRoot->Unlock();
    return pFound;
}

int32_t KroZSemaphoreX::SearchLockedSemaphoreCnt(_LIST_KIND kind, int32_t* pLockCntSum)
{
    int32_t nCount = 0;
    int32_t nSum = 0;
    KroZSemaphoreX* pRoot = RootList(kind);
    if (pRoot != nullptr) {
        const MPTaskID task = GetTID();
        pRoot->LockRoot();
        for (KroZSemaphoreX* pHeld = FindHeldFrom(pRoot, pRoot->m_pNext, task); pHeld != nullptr;
             pHeld = FindHeldFrom(pRoot, pHeld->m_pNext, task)) {
            ++nCount;
            nSum += pHeld->m_lockCnt.load(std::memory_order_relaxed);
        }
        pRoot->Unlock();
    }
    if (pLockCntSum != nullptr)
        *pLockCntSum = nSum;
    return nCount;
}

int32_t KroZSemaphoreX::GetTotalListingSemaphoreCnt(_LIST_KIND kind)
{
    if (RootList(kind) == nullptr)
        return -1;
    return ms_ListCnt[kind].load(std::memory_order_relaxed);
}

void KroZSemaphoreX::TestCodeX()
{
}

// ---- contention recorder ----

void KroZSemaphoreXAnalize::Count(int nPair, int64_t nAmount)
{
    SpinHold hold(m_sem);
    Pair& pair = m_pairs[nPair - 1];
    ++pair.count;
    if (nAmount >= 0)
        pair.amount += static_cast<uint64_t>(nAmount);
}

void KroZSemaphoreXAnalize::AnalizeSpin(int32_t nFailed, int32_t /*nSpinCount*/, bool bAcquired)
{
    Count(bAcquired ? 1 : 2, nFailed);
}

void KroZSemaphoreXAnalize::AnalizeZeroSleep(int32_t nRounds, int32_t /*nZeroCount*/, bool bAcquired,
                                             MPTaskID /*task*/, KroZSemaphoreX* /*pLock*/)
{
    Count(bAcquired ? 3 : 4, nRounds);
}

void KroZSemaphoreXAnalize::AnalizeLongSleep(MPTaskID task, KroZSemaphoreX* /*pLock*/, MPTaskID pryTID,
                                             bool bAcquired, int64_t nDuration)
{
    const int nFirst = task == pryTID ? 5 : 7;
    Count(bAcquired ? nFirst : nFirst + 1, nDuration);
}

KroZSemaphoreXAnalize::Pair KroZSemaphoreXAnalize::GetPair(int nPair)
{
    if (nPair < 1 || nPair > kPairCount)
        return Pair{};
    SpinHold hold(m_sem);
    return m_pairs[nPair - 1];
}
