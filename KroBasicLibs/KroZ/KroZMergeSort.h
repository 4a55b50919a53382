#pragma once
// A job-based parallel merge sort. The array is cut into halves until the pieces are small enough
// to keep every worker busy; each piece is sorted directly (sorted runs of a few items merged
// pairwise through a buffer of the array's size), sorted halves are merged (the first half's
// item first on a tie, so the whole sort is stable), and pending jobs are handed to workers of
// the engine's pool. A large merge is cut into parts at matching points of its two halves, which
// idle workers merge side by side. The calling thread goes depth-first down the chain of first
// halves and then takes pending jobs while the root waits.
//
// A job's state, changed under its own state lock, tells the other threads what may be done with
// it next. Claiming a job is one step under that lock: 0 becomes 3, 2 becomes 6. Jobs are linked
// to their parent, sibling and halves; each job lets go of those links when it reaches a terminal
// state, and the sort drops whatever links remain when it ends.
//
// Locks: m_SortLock guards the two job lists and m_bFinishing and is taken before a job's state
// lock; no thread holds the state locks of two jobs at once. Both are recursive.
//
// Without a pool (or with a thread limit of 0) the calling thread sorts the whole array as one job.
//
// A cancel is seen between blocks of a few hundred items; the array always holds the items it was
// given, and a cancelled merge leaves its range's two sorted halves as they were.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include "KroZBuffer.h"
#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZProgress.h"
#include "KroZQuickSort.h"
#include "KroZSemaphoreX.h"
#include "KroZThreadBase.h"
#include "KroZThreadService.h"

namespace KroZMergeSortDetail {

// Items merged between two looks at the cancel.
constexpr int kCancelBlock = 512;

// Merges the sorted ranges a and b into out, a's item first on a tie. Without branches on the
// comparison, which on unordered data misses half the time. False when cancelled (out is then
// partly written).
template <class T, class Less, class Cancelled>
bool MergeInto(const T* a, const T* aEnd, const T* b, const T* bEnd, T* out, Less const& bLess, Cancelled const& cancelled)
{
    while (a != aEnd && b != bEnd) {
        const T* const blockEnd = out + std::min<ptrdiff_t>(kCancelBlock, (aEnd - a) + (bEnd - b));
        while (a != aEnd && b != bEnd && out != blockEnd) {
            const bool bTakeB = bLess(b, a);
            const T* const pTaken = bTakeB ? b : a;
            *out++ = *pTaken;
            b += bTakeB;
            a += !bTakeB;
        }
        if (cancelled())
            return false;
    }
    out = std::copy(a, aEnd, out);
    std::copy(b, bEnd, out);
    return true;
}

// The number of items of a that come among the first k items of the merge of a and b.
template <class T, class Less>
ptrdiff_t SplitPoint(const T* a, ptrdiff_t na, const T* b, ptrdiff_t nb, ptrdiff_t k, Less const& bLess)
{
    ptrdiff_t lo = std::max<ptrdiff_t>(0, k - nb);
    ptrdiff_t hi = std::min(k, na);
    while (lo < hi) {
        const ptrdiff_t i = lo + (hi - lo) / 2;
        // a[i] goes before b[k - i - 1] (ties keep a first), so more of a belongs in front.
        if (!bLess(&b[k - i - 1], &a[i]))
            lo = i + 1;
        else
            hi = i;
    }
    return lo;
}

// Sorts [items, items + n) stably with the buffer of n items: runs of kRun items by insertion,
// then passes that merge pairs of runs from one to the other. False when cancelled; the items
// are then all in the range, in some order.
template <class T, class Less, class Cancelled>
bool StableSort(T* items, ptrdiff_t n, T* buffer, Less const& bLess, Cancelled const& cancelled)
{
    constexpr ptrdiff_t kRun = 16;
    for (ptrdiff_t start = 0; start < n; start += kRun) {
        T* const first = items + start;
        T* const last = items + std::min(n, start + kRun);
        for (T* p = first + 1; p < last; ++p) {
            const T item = *p;
            T* q = p;
            for (; q != first && bLess(&item, q - 1); --q)
                *q = *(q - 1);
            *q = item;
        }
        if (cancelled())
            return false;
    }
    T* from = items;
    T* to = buffer;
    bool bDone = true;
    for (ptrdiff_t width = kRun; width < n && bDone; width *= 2) {
        for (ptrdiff_t start = 0; start < n && bDone; start += 2 * width) {
            const ptrdiff_t mid = std::min(n, start + width);
            const ptrdiff_t end = std::min(n, start + 2 * width);
            bDone = MergeInto(from + start, from + mid, from + mid, from + end, to + start, bLess, cancelled);
        }
        // A cancelled pass leaves its target partly written: the items are still whole in from.
        if (bDone)
            std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + n, items);
    return bDone;
}

} // namespace KroZMergeSortDetail

class KroZSortDefine {
public:
    enum JOB_STATE : int32_t {
        JOB_STATE_NEW = 0,          // created, not yet taken by any thread
        JOB_STATE_WAITING = 1,      // split into two halves that are not both finished
        JOB_STATE_HALVES_DONE = 2,  // both halves finished, ready to be merged
        JOB_STATE_TAKEN = 3,        // a thread will sort it directly or split it
        JOB_STATE_SORTED = 5,       // sorted directly (or shorter than two items)
        JOB_STATE_MERGING = 6,      // taken for merging
        JOB_STATE_MERGED = 7,
        JOB_STATE_FAILED = 8,
        JOB_STATE_CANCELLED = 9,
    };

    static bool IsTerminal(JOB_STATE state) { return state >= 0 && state < 32 && ((0x3a0u >> state) & 1u) != 0; }
    static bool IsFinished(JOB_STATE state) { return state == JOB_STATE_SORTED || state == JOB_STATE_MERGED; }
};

template <class T, class L>
class KroZSort : public KroZQuickSort, public KroZSortDefine {
public:
    // <= 0 keeps a before b.
    using CompareFunc = int (*)(const T* pA, const T* pB, void* pParam);

    template <class U>
    class KroZMergeSortElm : public KroZObjContents, public KroZSortDefine {
    public:
        KroZMergeSortElm(U* pElements, int nNum, KroZObjContainer<KroZMergeSortElm>* pParent)
            : m_pElements(pElements), m_nNum(nNum), m_JobState(JOB_STATE_NEW)
        {
            if (pParent != nullptr)
                m_Parent.ReleaseAndSet(*pParent);
        }
        ~KroZMergeSortElm() override = default;

        JOB_STATE GetJobState() const { return m_JobState.load(std::memory_order_acquire); }

        // 0 becomes 3 and 2 becomes 6; false for any other state.
        bool Claim()
        {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
            const JOB_STATE state = GetJobState();
            if (state != JOB_STATE_NEW && state != JOB_STATE_HALVES_DONE)
                return false;
            m_JobState.store(state == JOB_STATE_NEW ? JOB_STATE_TAKEN : JOB_STATE_MERGING, std::memory_order_release);
            return true;
        }

        // Leaving state 1 wakes the thread that waits on the job; a terminal state lets go of the
        // halves.
        void SetJobState(JOB_STATE state)
        {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
            const JOB_STATE old = GetJobState();
            if (state == old)
                return;
            m_JobState.store(state, std::memory_order_release);
            if (old == JOB_STATE_WAITING)
                m_WaitLock.Unlock();
            if (IsTerminal(state)) {
                m_Child[0].ReleaseAndSet(nullptr, 0);
                m_Child[1].ReleaseAndSet(nullptr, 0);
            }
        }

        // Sets the state only while the job is still in `from`; true when it did.
        bool ChangeJobState(JOB_STATE from, JOB_STATE to)
        {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
            if (GetJobState() != from)
                return false;
            SetJobState(to);
            return true;
        }

        // Becomes the parent of the two halves: state 1, halves linked as siblings.
        void BecomeParent(KroZObjContainer<KroZMergeSortElm>& first, KroZObjContainer<KroZMergeSortElm>& second)
        {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
            SetJobState(JOB_STATE_WAITING);
            m_Child[0].ReleaseAndSet(first);
            m_Child[1].ReleaseAndSet(second);
            first.Get()->LinkSibling(second);
            second.Get()->LinkSibling(first);
        }

        // Reports a finished job to its parent: the second half to finish opens the parent's
        // merge (the parent then comes back in *pReady); a failure or cancel travels up to the
        // root. A job in a terminal state then lets go of its links.
        void ResumeParentJob(KroZObjContainer<KroZMergeSortElm>* pReady)
        {
            const JOB_STATE state = GetJobState();
            if (!IsTerminal(state))
                return;
            KroZObjContainer<KroZMergeSortElm> parent;
            KroZObjContainer<KroZMergeSortElm> sibling;
            {
                KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
                parent.ReleaseAndSet(m_Parent);
                sibling.ReleaseAndSet(m_Sibling);
            }
            KroZMergeSortElm* pParent = parent.Get();
            if (pParent != nullptr) {
                if (IsFinished(state)) {
                    if (sibling.Get() != nullptr && IsFinished(sibling.Get()->GetJobState()) &&
                        pParent->ChangeJobState(JOB_STATE_WAITING, JOB_STATE_HALVES_DONE))
                        pReady->ReleaseAndSet(parent);
                } else if (pParent->GetJobState() != state) {
                    pParent->SetJobState(state);
                    pParent->ResumeParentJob(pReady);
                }
            }
            DropLinks();
        }

        // Drops the links of this job and of every job above it, which breaks the reference
        // cycles of a sort that ended before all of its jobs did.
        void DropLinksUpward()
        {
            KroZObjContainer<KroZMergeSortElm> parent;
            {
                KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
                parent.ReleaseAndSet(m_Parent);
            }
            DropLinks();
            if (parent.Get() != nullptr)
                parent.Get()->DropLinksUpward();
        }

        // Lets go of parent, sibling and halves, which breaks the reference cycles between them.
        void DropLinks()
        {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
            m_Sibling.ReleaseAndSet(nullptr, 0);
            m_Parent.ReleaseAndSet(nullptr, 0);
            m_Child[0].ReleaseAndSet(nullptr, 0);
            m_Child[1].ReleaseAndSet(nullptr, 0);
        }

        // Wakes the thread waiting in WaitWhileWaiting without changing the state.
        void WakeWaiter() { m_WaitLock.Unlock(); }

        // Waits while the job is in state 1, or until WakeWaiter. Returns early, without waiting
        // for the state, when bGiveUp answers true; it is asked between bounded waits.
        template <class GiveUp>
        void WaitWhileWaiting(GiveUp&& bGiveUp)
        {
            {
                KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
                const JOB_STATE state = GetJobState();
                if (IsTerminal(state) || state == JOB_STATE_HALVES_DONE)
                    return;
                m_WaitLock.Lock(__LINE__, kSourcePath);
            }
            // SetJobState releases the wait lock when the job leaves state 1.
            while (!m_WaitLock.LockWithTimeOut(kRecheckMilliseconds, __LINE__, kSourcePath)) {
                if (bGiveUp())
                    return;
            }
            m_WaitLock.Unlock();
        }

        U* m_pElements;
        int m_nNum;

    private:
        void LinkSibling(KroZObjContainer<KroZMergeSortElm>& sibling)
        {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_StateLock, __LINE__, kSourcePath);
            m_Sibling.ReleaseAndSet(sibling);
        }

        static constexpr int kRecheckMilliseconds = 5;
        static constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZMergeSort";

        KroZObjContainer<KroZMergeSortElm> m_Parent;   // guarded by m_StateLock
        KroZObjContainer<KroZMergeSortElm> m_Sibling;  // guarded by m_StateLock
        KroZObjContainer<KroZMergeSortElm> m_Child[2]; // guarded by m_StateLock
        KroZBlockSemaphoreX m_StateLock;
        std::atomic<JOB_STATE> m_JobState;             // changed under m_StateLock
        KroZSemaphoreX m_WaitLock;                     // a signal for the waiter of state 1
    };

    using Elm = KroZMergeSortElm<T>;
    using ElmContainer = KroZObjContainer<Elm>;

    KroZSort(CompareFunc pCompareFunc, void* pCompareParam)
        : m_nMinRunNum(-1),
          m_nMaxThreadNum(-1),
          m_pProgress(nullptr),
          m_pCompareFunc(pCompareFunc),
          m_pCompareParam(pCompareParam),
          m_bError(false),
          m_bFinishing(false)
    {
        m_ThreadJobList.SetDeleteElements(1);
        m_MergeJobList.SetDeleteElements(1);
    }

    // Every worker has ended by now (MergeSortT waits for them). A job that never finished has
    // a job below it that is still listed, so dropping the links upward from every listed job
    // leaves nothing in a reference cycle.
    ~KroZSort() override
    {
        const int nCount = m_MergeJobList.GetNum();
        for (int i = 0; i < nCount; ++i)
            m_MergeJobList.Get(i)->m_Value.Get()->DropLinksUpward();
    }

    int Compare4Sort(const void* pA, const void* pB) override
    {
        return m_pCompareFunc(static_cast<const T*>(pA), static_cast<const T*>(pB), m_pCompareParam);
    }

    // Sorts items [0, n) stably. 0 sorted; 1 cancelled; -1 failed (also when the buffer of n
    // items cannot be had); -2 when the root cannot be claimed. A smallest run below 1 counts as
    // 1; a thread limit of -1 means none.
    int16_t MergeSortT(T* pItems, int n, int nMinRunNum, int nMaxThreadNum, KroZProgress* pProgress)
    {
        m_nMinRunNum = nMinRunNum < 1 ? 1 : nMinRunNum;
        m_nMaxThreadNum = nMaxThreadNum;
        m_pProgress = pProgress;
        m_Pool.ReleaseAndSet(KroZThreadService::m_sptheKroZThreadService);
        m_pItems = pItems;
        m_pBuffer = n > 1 ? m_Buffer.NewFunc(n, 1) : nullptr;
        if (n > 1 && m_pBuffer == nullptr)
            return -1;
        m_nGrain = Grain(n);

        ElmContainer root;
        root.Set(new (std::nothrow) Elm(pItems, n, nullptr));
        m_pRoot = root.Get();
        int16_t r = -1;
        if (root.Get() != nullptr) {
            r = -2;
            if (root.Get()->Claim())
                r = MergeSortInternal(root);
        }
        if (r == KROZ_OK)
            r = WaitForRoot(root);
        FinishWorkers();
        return r;
    }

    // Runs a claimed job (state 3 or 6) and reports it to its parent.
    int16_t MergeSortInternal(ElmContainer& job)
    {
        Elm* pJob = job.Get();
        int16_t r;
        switch (pJob->GetJobState()) {
        case JOB_STATE_TAKEN:
            r = pJob->m_nNum < 2 * m_nGrain ? SortDirectly(pJob) : Split(job);
            break;
        case JOB_STATE_MERGING:
            r = Merge(pJob);
            break;
        default:
            pJob->SetJobState(JOB_STATE_FAILED);
            r = -1;
            break;
        }
        ElmContainer ready;
        pJob->ResumeParentJob(&ready);
        // A merge that became possible is handed out like any other job; the root's merge is
        // taken by the thread that waits on the root.
        if (ready.Get() != nullptr && ready.Get() != m_pRoot) {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_SortLock, __LINE__, kSourcePath);
            AddMergeJob(ready);
        }
        return r;
    }

    // Claims the oldest job any thread may take. Listed jobs are the ones ready to be taken
    // (new halves, merges whose halves are done); each leaves the list when it is claimed.
    bool GetNextJob(ElmContainer& out)
    {
        if (m_bError.load(std::memory_order_acquire) || IsCancelled())
            return false;
        KroZStBlock<KroZBlockSemaphoreX> hold(&m_SortLock, __LINE__, kSourcePath);
        while (ElmEntry* pEntry = m_MergeJobList.Get(m_MergeJobList.GetNum() - 1)) {
            m_MergeJobList.Del(pEntry);
            const bool bClaimed = pEntry->m_Value.Get()->Claim();
            if (bClaimed)
                out.ReleaseAndSet(pEntry->m_Value);
            delete pEntry;
            if (bClaimed)
                return true;
        }
        return false;
    }

    // The worker function queued on the pool: one job, then a successor while work remains.
    static int16_t ThreadProcess4Sort(void* pSort, int)
    {
        auto* pThis = static_cast<KroZSort*>(pSort);
        int16_t r = KROZ_OK;
        ElmContainer job;
        if (pThis->GetNextJob(job)) {
            r = pThis->MergeSortInternal(job);
            if (r == KROZ_OK) {
                KroZStBlock<KroZBlockSemaphoreX> hold(&pThis->m_SortLock, __LINE__, kSourcePath);
                if (!pThis->m_bFinishing)
                    pThis->QueueWorker(false);
            }
        }
        KroZStBlock<KroZBlockSemaphoreX> hold(&pThis->m_SortLock, __LINE__, kSourcePath);
        pThis->PruneWorkers();
        return r;
    }

private:
    using JobContainer = KroZObjContainer<KroZThreadServiceJob>;
    using ElmEntry = KroZListElementTemplate<ElmContainer>;
    using WorkerEntry = KroZListElementTemplate<JobContainer>;
    static constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZMergeSort";

    bool IsCancelled() const { return m_pProgress != nullptr && m_pProgress->IsCancel(); }

    // The order as "a sorts before b", for the merging helpers.
    auto LessFunc() const
    {
        const CompareFunc pCompare = m_pCompareFunc;
        void* const pParam = m_pCompareParam;
        return [pCompare, pParam](const T* pA, const T* pB) { return pCompare(pA, pB, pParam) < 0; };
    }
    auto CancelFunc() const
    {
        return [this] { return IsCancelled(); };
    }
    // A job's range in the buffer: the same items' places, so jobs never share buffer items.
    T* BufferFor(T* pElements) const { return m_pBuffer + (pElements - m_pItems); }

    int16_t SortDirectly(Elm* pJob)
    {
        if (pJob->m_nNum < 2) {
            pJob->SetJobState(JOB_STATE_SORTED);
            return KROZ_OK;
        }
        if (!KroZMergeSortDetail::StableSort(pJob->m_pElements, pJob->m_nNum, BufferFor(pJob->m_pElements), LessFunc(),
                                             CancelFunc())) {
            pJob->SetJobState(JOB_STATE_CANCELLED);
            return KROZ_CANCELLED;
        }
        pJob->SetJobState(JOB_STATE_SORTED);
        return KROZ_OK;
    }

    int16_t Split(ElmContainer& job)
    {
        Elm* pJob = job.Get();
        const int nHalf = pJob->m_nNum / 2;
        ElmContainer first;
        ElmContainer second;
        first.Set(new (std::nothrow) Elm(pJob->m_pElements, nHalf, &job));
        second.Set(new (std::nothrow) Elm(pJob->m_pElements + nHalf, pJob->m_nNum - nHalf, &job));
        if (first.Get() == nullptr || second.Get() == nullptr) {
            pJob->SetJobState(JOB_STATE_FAILED);
            return -1;
        }
        pJob->BecomeParent(first, second);
        // This thread goes on with the first half; only the second is handed out.
        first.Get()->Claim();
        {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_SortLock, __LINE__, kSourcePath);
            // Listed even while finishing, so the sort's end can break its links.
            AddMergeJob(second);
            if (!m_bFinishing) {
                PruneWorkers();
                QueueWorker(true);
            }
        }
        return MergeSortInternal(first);
    }

    // Merges the two halves into the buffer, in parts side by side when the range is large and
    // workers may help, then copies the result back; a cancel leaves the halves as they were.
    int16_t Merge(Elm* pJob)
    {
        MergeParts parts(*this, pJob);
        const int nHelpers = std::min(parts.Count() - 1, HelperLimit());
        parts.QueueHelpers(nHelpers);
        parts.RunParts();
        const bool bDone = parts.Finish();
        if (!bDone) {
            pJob->SetJobState(JOB_STATE_CANCELLED);
            return KROZ_CANCELLED;
        }
        std::copy(BufferFor(pJob->m_pElements), BufferFor(pJob->m_pElements) + pJob->m_nNum, pJob->m_pElements);
        pJob->SetJobState(JOB_STATE_MERGED);
        return KROZ_OK;
    }

    // One merge cut into parts at matching points of its halves; the merging thread and the
    // helpers it queued take parts until none is left, and the helpers are waited for.
    class MergeParts {
    public:
        MergeParts(KroZSort& sort, Elm* pJob) : m_Sort(sort)
        {
            const ptrdiff_t n = pJob->m_nNum;
            const ptrdiff_t nHalf = n / 2;
            m_pFirst = pJob->m_pElements;
            m_pSecond = pJob->m_pElements + nHalf;
            m_nFirst = nHalf;
            m_nSecond = n - nHalf;
            m_pOut = sort.BufferFor(pJob->m_pElements);
            m_nParts = int(std::clamp<ptrdiff_t>(n / kPartItems, 1, kMaxParts));
            const auto bLess = sort.LessFunc();
            for (int p = 0; p <= m_nParts; ++p) {
                const ptrdiff_t k = n * p / m_nParts;
                m_nSplit[p] = KroZMergeSortDetail::SplitPoint(m_pFirst, m_nFirst, m_pSecond, m_nSecond, k, bLess);
                m_nOut[p] = k;
            }
            m_Helpers.SetDeleteElements(1);
        }
        MergeParts(MergeParts const&) = delete;
        MergeParts& operator=(MergeParts const&) = delete;

        int Count() const { return m_nParts; }

        void QueueHelpers(int nHelpers)
        {
            KroZThreadService* pPool = m_Sort.m_Pool.Get();
            for (int i = 0; i < nHelpers && pPool != nullptr; ++i) {
                auto* pEntry = new (std::nothrow) WorkerEntry;
                if (pEntry == nullptr)
                    return;
                if (pPool->InsertJobVoid(&pEntry->m_Value, HelperProcess, this, 0, KroZThreadService::JOB_CLASS_0, 0, -1) !=
                    KROZ_OK) {
                    delete pEntry;
                    return;
                }
                m_Helpers.InsTop(pEntry);
            }
        }

        void RunParts()
        {
            for (int p = m_nNext.fetch_add(1); p < m_nParts; p = m_nNext.fetch_add(1)) {
                const ptrdiff_t i0 = m_nSplit[p];
                const ptrdiff_t i1 = m_nSplit[p + 1];
                const ptrdiff_t j0 = m_nOut[p] - i0;
                const ptrdiff_t j1 = m_nOut[p + 1] - i1;
                const bool bDone = !m_bCancelled.load(std::memory_order_relaxed) &&
                                   KroZMergeSortDetail::MergeInto(m_pFirst + i0, m_pFirst + i1, m_pSecond + j0, m_pSecond + j1,
                                                                  m_pOut + m_nOut[p], m_Sort.LessFunc(), m_Sort.CancelFunc());
                if (!bDone)
                    m_bCancelled.store(true, std::memory_order_relaxed);
                std::lock_guard<std::mutex> lock(m_mutex);
                if (++m_nEnded == m_nParts)
                    m_ended.notify_all();
            }
        }

        // Waits for every part and every helper; true unless a part was cancelled.
        bool Finish()
        {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_ended.wait(lock, [this] { return m_nEnded == m_nParts; });
            }
            KroZThreadService* pPool = m_Sort.m_Pool.Get();
            while (WorkerEntry* pEntry = m_Helpers.Get(m_Helpers.GetNum() - 1)) {
                m_Helpers.Del(pEntry);
                KroZThreadServiceJob* pHelper = pEntry->m_Value.Get();
                if ((pPool == nullptr || pPool->DeleteJob(pEntry->m_Value) != KROZ_OK) && pHelper->IsListed())
                    pHelper->WaitSubThreadExit(-1);
                delete pEntry;
            }
            return !m_bCancelled.load(std::memory_order_relaxed);
        }

    private:
        static int16_t HelperProcess(void* pParts, int)
        {
            static_cast<MergeParts*>(pParts)->RunParts();
            return KROZ_OK;
        }

        // Parts of at least this many items: a smaller one costs more to hand over than to merge.
        static constexpr ptrdiff_t kPartItems = 32768;
        static constexpr int kMaxParts = 64;

        KroZSort& m_Sort;
        const T* m_pFirst = nullptr;
        const T* m_pSecond = nullptr;
        ptrdiff_t m_nFirst = 0;
        ptrdiff_t m_nSecond = 0;
        T* m_pOut = nullptr;
        int m_nParts = 1;
        ptrdiff_t m_nSplit[kMaxParts + 1] = {};  // items of the first half before part p
        ptrdiff_t m_nOut[kMaxParts + 1] = {};    // items of the merge before part p
        std::atomic<int> m_nNext{0};
        std::atomic<bool> m_bCancelled{false};
        std::mutex m_mutex;  // guards m_nEnded
        std::condition_variable m_ended;
        int m_nEnded = 0;
        KroZListPtr<WorkerEntry> m_Helpers;  // touched by the merging thread only
    };

    // The calling thread takes pending jobs while the root waits, then runs the last merge.
    int16_t WaitForRoot(ElmContainer& root)
    {
        Elm* pRoot = root.Get();
        int16_t r = KROZ_OK;
        for (;;) {
            const JOB_STATE state = pRoot->GetJobState();
            if (state == JOB_STATE_WAITING) {
                ElmContainer job;
                if (GetNextJob(job)) {
                    r = MergeSortInternal(job);
                    if (r != KROZ_OK)
                        break;
                } else {
                    pRoot->WaitWhileWaiting([this, pRoot] { return GiveUpRoot(pRoot); });
                }
            } else if (state == JOB_STATE_HALVES_DONE) {
                if (pRoot->Claim()) {
                    r = MergeSortInternal(root);
                    break;
                }
            } else if (IsTerminal(state)) {
                break;
            }
        }
        if (r == KROZ_OK) {
            const JOB_STATE state = pRoot->GetJobState();
            if (state == JOB_STATE_CANCELLED)
                r = KROZ_CANCELLED;
            else if (state == JOB_STATE_FAILED)
                r = -1;
        }
        return r;
    }

    // A cancel or a failure can leave the root waiting with no job left that would move it:
    // the waiter ends the sort itself. A job listed while nobody was there to take it sends the
    // waiter back to work.
    bool GiveUpRoot(Elm* pRoot)
    {
        if (IsCancelled())
            return pRoot->ChangeJobState(JOB_STATE_WAITING, JOB_STATE_CANCELLED);
        if (m_bError.load(std::memory_order_acquire))
            return pRoot->ChangeJobState(JOB_STATE_WAITING, JOB_STATE_FAILED);
        KroZStBlock<KroZBlockSemaphoreX> hold(&m_SortLock, __LINE__, kSourcePath);
        return m_MergeJobList.GetNum() > 0;
    }

    // The caller holds m_SortLock. The thread waiting on the root may be the only one left to
    // take the job.
    void AddMergeJob(ElmContainer& job)
    {
        auto* pEntry = new (std::nothrow) ElmEntry(job);
        if (pEntry != nullptr)
            m_MergeJobList.InsTop(pEntry);
        m_pRoot->WakeWaiter();
    }

    // No limit (-1) means as many workers as processors: more could not run at once, and one
    // queued per pending job would flood the pool's queue with thousands of entries. The
    // processors are asked directly while the engine has not recorded their count yet.
    int ThreadLimit() const
    {
        if (m_nMaxThreadNum != -1)
            return m_nMaxThreadNum;
        const int nProcessors = KroZThreadBase::ms_nProcessorCount.load(std::memory_order_relaxed);
        return nProcessors > 0 ? nProcessors : static_cast<int>(std::max<ItemCount>(MPProcessors(), 1));
    }

    // Jobs are split only down to a size that gives every thread several of them: below it, a
    // job's bookkeeping would cost more than the workers gain. Without workers the root is sorted
    // in one piece.
    int Grain(int n) const
    {
        constexpr int kJobsPerThread = 4;
        constexpr int kSmallestJob = 4096;
        if (m_Pool.Get() == nullptr || ThreadLimit() == 0)
            return std::max(m_nMinRunNum, n);
        const int nThreads = ThreadLimit() + 1;
        return std::max({m_nMinRunNum, kSmallestJob, n / (kJobsPerThread * nThreads)});
    }

    // Helpers a merge may queue: the thread limit, or the processors besides this thread.
    int HelperLimit() const
    {
        if (m_Pool.Get() == nullptr)
            return 0;
        return m_nMaxThreadNum != -1 ? m_nMaxThreadNum : ThreadLimit() - 1;
    }

    // Queues one worker while fewer workers than pending jobs are recorded (and, at a split,
    // while the thread limit allows); the caller holds m_SortLock.
    void QueueWorker(bool bLimited)
    {
        KroZThreadService* pPool = m_Pool.Get();
        if (pPool == nullptr || m_ThreadJobList.GetNum() >= m_MergeJobList.GetNum())
            return;
        if (bLimited && m_ThreadJobList.GetNum() >= ThreadLimit())
            return;
        auto* pEntry = new (std::nothrow) WorkerEntry;
        if (pEntry == nullptr)
            return;
        if (pPool->InsertJobVoid(&pEntry->m_Value, ThreadProcess4Sort, this, 0, KroZThreadService::JOB_CLASS_0, 0,
                                 -1) != KROZ_OK) {
            delete pEntry;
            return;
        }
        m_ThreadJobList.InsTop(pEntry);
    }

    // Drops the workers that have run; the caller holds m_SortLock.
    void PruneWorkers()
    {
        for (int i = m_ThreadJobList.GetNum() - 1; i >= 0; --i) {
            WorkerEntry* pEntry = m_ThreadJobList.Get(i);
            KroZThreadServiceJob* pWorker = pEntry->m_Value.Get();
            if (pWorker->IsListed() && pWorker->WaitSubThreadExit(0) == KROZ_OK)
                delete m_ThreadJobList.Del(pEntry);
        }
    }

    // No worker is added from here on; pending ones are taken back, running ones waited for.
    void FinishWorkers()
    {
        KroZListPtr<WorkerEntry> waitList;
        waitList.SetDeleteElements(1);
        {
            KroZStBlock<KroZBlockSemaphoreX> hold(&m_SortLock, __LINE__, kSourcePath);
            m_bFinishing = true;
            KroZThreadService* pPool = m_Pool.Get();
            while (WorkerEntry* pEntry = m_ThreadJobList.Get(m_ThreadJobList.GetNum() - 1)) {
                m_ThreadJobList.Del(pEntry);
                if (pPool != nullptr && pPool->DeleteJob(pEntry->m_Value) == KROZ_OK)
                    delete pEntry;
                else
                    waitList.InsTop(pEntry);
            }
        }
        for (int i = 0; i < waitList.GetNum(); ++i) {
            KroZThreadServiceJob* pWorker = waitList.Get(i)->m_Value.Get();
            if (pWorker->IsListed())
                pWorker->WaitSubThreadExit(-1);
        }
    }

    int m_nMinRunNum;
    int m_nMaxThreadNum;
    KroZProgress* m_pProgress;
    CompareFunc m_pCompareFunc;
    void* m_pCompareParam;
    std::atomic<bool> m_bError;
    bool m_bFinishing;                          // guarded by m_SortLock
    KroZBlockSemaphoreX m_SortLock;
    KroZListPtr<WorkerEntry> m_ThreadJobList;   // guarded by m_SortLock; newest at the head
    KroZListPtr<ElmEntry> m_MergeJobList;       // guarded by m_SortLock; newest at the head
    Elm* m_pRoot = nullptr;                     // set before any other thread sees the sort
    T* m_pItems = nullptr;                      // the array being sorted
    KroZBuffer<T> m_Buffer;                     // as many items as the array; each job uses its own range
    T* m_pBuffer = nullptr;
    int m_nGrain = 1;                           // jobs of fewer than twice this many items are not split
    KroZObjContainer<KroZThreadService> m_Pool; // the pool workers are queued on
};

// Sorts a list in place with the merge sort (the entry behind KroZList::SortItemsWithMergeSort):
// 0 sorted; 1 cancelled and -1 failed, with the list unchanged.
int16_t KroZSortList(KroZList* pList, int nMinRunNum, int nMaxThreadNum, KroZProgress* pProgress);
// Makes KroZList::SortItemsWithMergeSort reach KroZSortList; engine start calls it.
void KroZRegisterListMergeSort();
