#pragma once
// The engine lock. Nearly every engine object embeds one, so the uncontended path is one
// exchange of the lock word; under contention a waiter spins, then yields, then sleeps on a
// pooled binary semaphore with steps growing from 1 ms to 100 ms. The holder's task, source
// line and file are recorded while held, and fixed markers otherwise, so that a memory dump of
// any object shows who holds its lock and from where. The thread that ran static
// initialisation is the main (priority) thread: while it waits others stop competing actively,
// and a release wakes it before any other sleeper.
//
// The lock is not bound to its holder: any thread may release it.

#include "Multiprocessing.h"

#include <atomic>
#include <cstdint>

class KroZProgress;
class KroZSemaphoreX;
class KroZSemaphoreXAnalize;

// The lock word: 0 free, 1 held, anything else means the memory holding it is corrupt.
class KroZSemaphoreXSpin {
public:
    constexpr KroZSemaphoreXSpin() : m_Semaphore(0) {}
    KroZSemaphoreXSpin(const KroZSemaphoreXSpin&) = delete;
    KroZSemaphoreXSpin& operator=(const KroZSemaphoreXSpin&) = delete;

    // One attempt. A corrupt word is reported, left as it is, and counts as a failed attempt.
    bool LockNoWait();
    void Unlock();
    // Attempts until the word is taken: at once again on several processors, else after 1 ms.
    // For the inner locks, which are only ever held for a few instructions.
    void LockSpinWait();

    static void Wait4SingleProcessor(int32_t milliseconds);
    static void ErrorFunc4Lock(int64_t value);

    // Several processors: inner locks retry at once instead of sleeping 1 ms.
    static std::atomic<bool> m_bLockFastEnable;
    // Pause hints between failed attempts.
    static std::atomic<bool> m_bSupportSSE2;

    std::atomic<int64_t> m_Semaphore;
};

// A pooled sleeping place: one binary semaphore, created signalled, so the first wait on a
// fresh object returns at once.
class KroZSemaphoreXWaitObject {
public:
    KroZSemaphoreXWaitObject();
    ~KroZSemaphoreXWaitObject();
    KroZSemaphoreXWaitObject(const KroZSemaphoreXWaitObject&) = delete;
    KroZSemaphoreXWaitObject& operator=(const KroZSemaphoreXWaitObject&) = delete;

    MPSemaphoreID m_semaphore = nullptr;
    KroZSemaphoreXWaitObject* m_pPoolNext = nullptr;  // link while idle in the pool
};

// The diagnostic lock rings a lock may join. Only 1 and 2 are rings.
enum _LIST_KIND : int32_t {
    _LIST_KIND_NONE = 0,
    _LIST_KIND_1 = 1,
    _LIST_KIND_2 = 2,
};

class KroZSemaphoreX {
public:
    static constexpr int32_t kLineNew = 0x8765432;
    static constexpr int32_t kLineUnlocked = 0x1234567;
    static constexpr int32_t kLineDeleted = static_cast<int32_t>(0x89abcdefu);
    static constexpr const char* kFileNew = "(NEW)";
    static constexpr const char* kFileUnlocked = "(UNLOCKED)";
    static constexpr const char* kFileDeleted = "(DELETED)";

    KroZSemaphoreX();
    // Marks the record deleted and leaves its ring; neither waits for nor wakes anybody.
    ~KroZSemaphoreX();
    KroZSemaphoreX(const KroZSemaphoreX&) = delete;
    KroZSemaphoreX& operator=(const KroZSemaphoreX&) = delete;

    // One-time set-up from the processor count; the calling thread becomes the main thread.
    // Runs during static initialisation. Always 0.
    static int32_t Init();

    // Waits without limit; false only when the progress object reports cancel, and then the
    // lock is not held. Not re-entrant: use LockExclusive for that.
    bool Lock(int nLine, const char* pFileName, KroZProgress* pProgress = nullptr,
              KroZSemaphoreXAnalize* pAnalize = nullptr);
    // The waiting part of Lock after a failed first attempt, for callers that inline that
    // attempt; records nothing. A time-out of -1 waits without limit.
    bool LockInternal(MPTaskID task, int32_t nTimeOut, KroZProgress* pProgress,
                      KroZSemaphoreXAnalize* pAnalize);
    // Recursive: the holder re-entering raises the hold count and keeps the first caller's line.
    bool LockExclusive(int nLine, const char* pFileName, KroZProgress* pProgress = nullptr,
                       KroZSemaphoreXAnalize* pAnalize = nullptr);
    void UnlockExclusive();
    // A time-out of 0 is one attempt; a negative one waits without limit. The time-out bounds
    // the sleep phase only; spinning and yielding run first.
    bool LockWithTimeOut(int32_t nTimeOut, int nLine, const char* pFileName,
                         KroZSemaphoreXAnalize* pAnalize = nullptr);
    bool LockNoWait(int nLine, const char* pFileName);
    // One attempt, recursive: true when the caller holds the lock afterwards.
    bool LockNoWaitExclusive(int nLine, const char* pFileName);
    // Plain release; does not check the caller and leaves the hold count alone.
    void Unlock();

    // Up to nCount attempts; records nothing.
    bool LockSpin(int32_t nCount, KroZSemaphoreXAnalize* pAnalize);
    bool LockWithSleepAfterZeroSleep(MPTaskID task, int32_t nTimeOut, KroZProgress* pProgress,
                                     KroZSemaphoreXAnalize* pAnalize);
    bool LockWithSleep(MPTaskID task, KroZSemaphoreX* pLock, int32_t nTimeOut,
                       KroZProgress* pProgress, KroZSemaphoreXAnalize* pAnalize);
    bool LockZeroSleep(int32_t nRounds, MPTaskID task, KroZSemaphoreX* pLock,
                       KroZSemaphoreXAnalize* pAnalize);

    // Take two locks without ever waiting on one while holding the other.
    static void MultiLock(KroZSemaphoreX* pLock1, KroZSemaphoreX* pLock2, int nLine, const char* pFileName);
    static void MultiLockExclusive(KroZSemaphoreX* pLock1, KroZSemaphoreX* pLock2, int nLine,
                                   const char* pFileName);

    static KroZSemaphoreXWaitObject* AllocWaitObject();
    static void FreeWaitObject(KroZSemaphoreXWaitObject* pObject);
    void UnlockWaitObject(KroZSemaphoreXWaitObject* pObject);
    static int32_t GetWaitObjectPoolCount();

    static MPTaskID GetTID();
    // 0 yields; otherwise sleeps that many milliseconds.
    static void Wait(int32_t milliseconds);
    static void WaitFast();

    // Diagnostic rings: 0 joined/left, -1 invalid kind, already in a ring, or in none.
    int32_t ConnectList(_LIST_KIND kind, const char* pName);
    int32_t DisConnectList();
    // Next member of the ring held by the calling task, after pAfter (null: from the start).
    static KroZSemaphoreX* SearchLockedSemaphore(_LIST_KIND kind, KroZSemaphoreX* pAfter);
    // Members held by the calling task and the sum of their hold counts.
    static int32_t SearchLockedSemaphoreCnt(_LIST_KIND kind, int32_t* pLockCntSum);
    // Members of the ring; -1 for an invalid kind.
    static int32_t GetTotalListingSemaphoreCnt(_LIST_KIND kind);
    static void TestCodeX();

    // The record, read without taking the lock: a snapshot that may already be stale.
    MPTaskID GetLockTID() const { return m_lockTID.load(std::memory_order_relaxed); }
    int32_t GetLockCnt() const { return m_lockCnt.load(std::memory_order_relaxed); }
    int32_t GetLineNo() const { return m_LineNo.load(std::memory_order_relaxed); }
    const char* GetFileName() const { return m_pFileName.load(std::memory_order_relaxed); }
    bool IsPryWaiting() const { return m_bpryWaiting.load(std::memory_order_relaxed); }
    int32_t GetListKind() const { return m_ListKind; }
    const char* GetListingName() const { return m_pListingName; }
    // Sleepers registered on the priority queue and on the common queue.
    int32_t GetPryWaitCount();
    int32_t GetWaitCount();

    // An owner may replace the counts copied from the defaults, before the lock is shared.
    void SetLoopCounts(int32_t nSpinLoopCount, int32_t nZeroLoopCount)
    {
        m_nSpinLoopCount = nSpinLoopCount;
        m_nZeroLoopCount = nZeroLoopCount;
    }
    // Hand-off locks: where spinning is enabled at all, a waiter on them sleeps at once, since
    // their holder releases only after work of unknown length.
    void SetNoSpinWhenLockFast()
    {
        if (m_bLockFastEnable)
            SetLoopCounts(0, 0);
    }

    // Set once by Init; read by every lock made afterwards, on any thread.
    static std::atomic<bool> m_bInit;
    static std::atomic<MPTaskID> m_MainTID;
    static std::atomic<int32_t> m_nSpinLoopCountDefault;
    static std::atomic<int32_t> m_nZeroLoopCountDefault;
    static std::atomic<bool> m_bLockFastEnable;
    static KroZSemaphoreXSpin m_sem4WaitObjectPool;

    KroZSemaphoreXSpin m_sem;

protected:
    void Record(MPTaskID task, int nLine, const char* pFileName);
    // Markers, owner cleared, word released, one queue woken.
    void Release();

private:
    static KroZSemaphoreX* RootList(_LIST_KIND kind);
    static void SignalWaitObject(KroZSemaphoreXWaitObject* pObject);
    void LockRoot();
    static KroZSemaphoreX* FindHeldFrom(KroZSemaphoreX* pRoot, KroZSemaphoreX* pStart, MPTaskID task);

    // Written only by the holder, but read by anyone (dumps, recursive checks, ring walks).
    std::atomic<MPTaskID> m_lockTID;
    std::atomic<int32_t> m_lockCnt;
    std::atomic<int32_t> m_LineNo;
    std::atomic<const char*> m_pFileName;

    // m_semInternal guards the two queues' counts and the changes of their wait objects; the
    // releaser reads the object pointers without it.
    KroZSemaphoreXSpin m_semInternal;
    std::atomic<KroZSemaphoreXWaitObject*> m_pprySuspendSemaphore;
    int32_t m_nPryWaitCount;
    std::atomic<KroZSemaphoreXWaitObject*> m_pSuspendSemaphore;
    int32_t m_nWaitCount;
    std::atomic<bool> m_bpryWaiting;

    int32_t m_nSpinLoopCount;
    int32_t m_nZeroLoopCount;
    MPTaskID m_pryTID;

    // Ring links and membership, guarded by the root lock of the ring.
    KroZSemaphoreXSpin m_semList;
    KroZSemaphoreX* m_pPrev;
    KroZSemaphoreX* m_pNext;
    int32_t m_ListKind;
    const char* m_pListingName;

    static std::atomic<int32_t> ms_ListCnt[3];
};

// The recursive lock.
class KroZBlockSemaphoreX : public KroZSemaphoreX {
public:
    void Lock(int nLine, const char* pFileName) { LockExclusive(nLine, pFileName); }
};

// A recursive lock that is a member of ring kind from its construction on.
template <int kind>
class KroZBlockSemaphoreListingX : public KroZBlockSemaphoreX {
public:
    KroZBlockSemaphoreListingX() { ConnectList(static_cast<_LIST_KIND>(kind), nullptr); }
};

// Contention counters: eight pairs (events, summed amount), in this order: spins that
// acquired / failed, yields that acquired / failed, priority-task sleeps that acquired /
// failed, other sleeps that acquired / failed.
class KroZSemaphoreXAnalize {
public:
    struct Pair {
        uint64_t count;
        uint64_t amount;
    };
    enum { kPairCount = 8 };

    void AnalizeSpin(int32_t nFailed, int32_t nSpinCount, bool bAcquired);
    void AnalizeZeroSleep(int32_t nRounds, int32_t nZeroCount, bool bAcquired, MPTaskID task,
                          KroZSemaphoreX* pLock);
    void AnalizeLongSleep(MPTaskID task, KroZSemaphoreX* pLock, MPTaskID pryTID, bool bAcquired,
                          int64_t nDuration);
    // Pair 1 to 8; zeros for any other number.
    Pair GetPair(int nPair);

private:
    void Count(int nPair, int64_t nAmount);

    KroZSemaphoreXSpin m_sem;  // guards m_pairs
    Pair m_pairs[kPairCount] = {};
};

// How the scope guards take and leave each kind of lock: a plain lock whole, a recursive lock
// one level at a time.
template <class T>
struct KroZStBlockOps;

template <>
struct KroZStBlockOps<KroZSemaphoreX> {
    static void Lock(KroZSemaphoreX* pLock, int nLine, const char* pFileName) { pLock->Lock(nLine, pFileName); }
    static void LockPair(KroZSemaphoreX* pLock1, KroZSemaphoreX* pLock2, int nLine, const char* pFileName)
    {
        KroZSemaphoreX::MultiLock(pLock1, pLock2, nLine, pFileName);
    }
    static void Unlock(KroZSemaphoreX* pLock) { pLock->Unlock(); }
};

template <>
struct KroZStBlockOps<KroZBlockSemaphoreX> {
    static void Lock(KroZBlockSemaphoreX* pLock, int nLine, const char* pFileName)
    {
        pLock->LockExclusive(nLine, pFileName);
    }
    static void LockPair(KroZBlockSemaphoreX* pLock1, KroZBlockSemaphoreX* pLock2, int nLine, const char* pFileName)
    {
        KroZSemaphoreX::MultiLockExclusive(pLock1, pLock2, nLine, pFileName);
    }
    static void Unlock(KroZBlockSemaphoreX* pLock) { pLock->UnlockExclusive(); }
};

// Holds a lock (KroZSemaphoreX or KroZBlockSemaphoreX) for a scope. A null lock or a clear
// lock-now flag makes it do nothing.
template <class T>
class KroZStBlock {
public:
    KroZStBlock(T* pLock, int nLine, const char* pFileName, uint8_t bLock = 1) : m_pLock(pLock), m_bLocked(bLock)
    {
        if (m_pLock != nullptr && m_bLocked)
            KroZStBlockOps<T>::Lock(m_pLock, nLine, pFileName);
    }
    ~KroZStBlock() { Unlock(); }
    KroZStBlock(const KroZStBlock&) = delete;
    KroZStBlock& operator=(const KroZStBlock&) = delete;

    void Unlock()
    {
        if (m_pLock != nullptr && m_bLocked)
            KroZStBlockOps<T>::Unlock(m_pLock);
        m_pLock = nullptr;
    }

private:
    T* m_pLock;
    uint8_t m_bLocked;
};

// Holds two locks of one kind for a scope, taken without deadlock; the same lock twice is taken
// once.
template <class T>
class KroZStBlockMulti {
public:
    KroZStBlockMulti(T* pLock1, T* pLock2, int nLine, const char* pFileName)
        : m_pLock1(pLock1 != nullptr ? pLock1 : pLock2),
          m_pLock2(pLock1 != nullptr && pLock2 != pLock1 ? pLock2 : nullptr)
    {
        if (m_pLock2 != nullptr)
            KroZStBlockOps<T>::LockPair(m_pLock1, m_pLock2, nLine, pFileName);
        else if (m_pLock1 != nullptr)
            KroZStBlockOps<T>::Lock(m_pLock1, nLine, pFileName);
    }
    ~KroZStBlockMulti() { Unlock(); }
    KroZStBlockMulti(const KroZStBlockMulti&) = delete;
    KroZStBlockMulti& operator=(const KroZStBlockMulti&) = delete;

    void Unlock()
    {
        if (m_pLock1 != nullptr)
            KroZStBlockOps<T>::Unlock(m_pLock1);
        if (m_pLock2 != nullptr)
            KroZStBlockOps<T>::Unlock(m_pLock2);
        m_pLock1 = nullptr;
        m_pLock2 = nullptr;
    }

private:
    T* m_pLock1;
    T* m_pLock2;  // null when both arguments named the same lock
};
