#pragma once
// Shared engine objects of one type kept under 64-bit keys, so that work already done is found
// again instead of recomputed. The cache holds at most a settable number of entries and drops the
// least recently used ones first, but never an entry whose object somebody is modifying: a busy
// tail is waited for or reported, never skipped.
//
// m_Lock guards the list and the maximum and is never held while waiting: objects are locked
// without waiting inside it, and a busy object makes an operation let go of m_Lock before it
// sleeps or gives up. Elements are deleted after m_Lock is released, so finalising a cached
// object never runs under the cache lock. Users take m_MakeUpLock (never taken by the cache
// itself) around look-up, compute and insert, so that two threads do not compute one entry.

#include <cstdint>
#include <new>

#include "KroZBase.h"
#include "KroZCacheManKey.h"
#include "KroZDebug.h"
#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"
#include "KroZThreadBase.h"

template <class T>
class KroZCacheMan : public KroZObjContents {
public:
    class KroZCacheManElement : public KroZListElement {
    public:
        KroZCacheManElement(const KroZCacheManKey& key, const KroZObjContainer<T>& object, long long time)
            : m_ElementKey(key), m_nTime(time)
        {
            m_Container.ReleaseAndSet(object);
        }
        // Releases the reference (finalising the object when it was the last) and the key.
        ~KroZCacheManElement() override = default;

        KroZCacheManKey m_ElementKey;
        KroZObjContainer<T> m_Container;
        long long m_nTime;
    };

    KroZCacheMan() { SetCacheMax(INT32_MAX); }
    // Removes every entry, waiting for busy ones.
    ~KroZCacheMan() override { DelAll(); }
    KroZCacheMan(const KroZCacheMan&) = delete;
    KroZCacheMan& operator=(const KroZCacheMan&) = delete;

    // 0, or -1 for n < 1 (the maximum stays). Trims, waiting for busy entries.
    KROZSTATUS SetCacheMax(int n)
    {
        if (n < 1)
            return -1;
        {
            KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
            m_nCacheMax = n;
        }
        DelAutomatic(0);
        return KROZ_OK;
    }
    int GetCacheMax() const
    {
        KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
        return m_nCacheMax;
    }
    int GetNum() const
    {
        KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
        return m_List.GetNum();
    }

    // Trims from the tail down to the maximum. A busy tail ends the trimming with bNoWait, and is
    // waited for (0 ms sleeps) without it.
    void DelAutomatic(unsigned char bNoWait)
    {
        for (;;) {
            switch (RemoveTail(true)) {
            case TailStep::Removed:
                break;
            case TailStep::Empty:
                return;
            case TailStep::Busy:
                if (bNoWait != 0)
                    return;
                KroZThreadBase::SleepStatic(0);
                break;
            }
        }
    }

    // Looks the key up without ever waiting for the object: 0 when present, -1 when not (outputs
    // untouched). On a hit with bUpdate the entry's time is renewed and it moves to the front.
    // container gets the object and modify a modify lock on it only when the object was free; a
    // hit with both left empty means the object is busy.
    KROZSTATUS GetNoWait(const KroZCacheManKey& key, KroZObjContainer<T>* container, KroZObjContainerModify<T>* modify,
                         unsigned char bUpdate, int* pos)
    {
        bool bObtained = false;
        return GetNoWaitInternal(key, container, modify, bUpdate, pos, bObtained);
    }

    // Hands out the object whether or not somebody is modifying it.
    virtual KROZSTATUS Get(const KroZCacheManKey& key, KroZObjContainer<T>* container, unsigned char bUpdate, int* pos)
    {
        KROZSTATUS result = -1;
        KroZObjContainer<T> shared;
        for (;;) {
            {
                KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
                int i = Find(key);
                if (i < 0)
                    break;
                if (container == nullptr || ShareNoWait(m_List.Get(i), shared)) {
                    Touch(i, bUpdate);
                    if (pos != nullptr)
                        *pos = i;
                    result = KROZ_OK;
                    break;
                }
            }
            KroZThreadBase::SleepStatic(0);
        }
        if (result == KROZ_OK && container != nullptr)
            container->ReleaseAndSet(shared);
        DelAutomatic(1);
        return result;
    }

    // The entry at index (0 = front): -1 outside 0 .. count - 1.
    virtual KROZSTATUS Get(KroZObjContainer<T>* container, int index, KroZCacheManKey* key, long long* time) const
    {
        KroZObjContainer<T> shared;
        for (;;) {
            {
                KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
                const KroZCacheManElement* pElem = m_List.Get(index);
                if (pElem == nullptr)
                    return -1;
                if (container == nullptr || ShareNoWait(pElem, shared)) {
                    if (key != nullptr)
                        *key = pElem->m_ElementKey;
                    if (time != nullptr)
                        *time = pElem->m_nTime;
                    break;
                }
            }
            KroZThreadBase::SleepStatic(0);
        }
        if (container != nullptr)
            container->ReleaseAndSet(shared);
        return KROZ_OK;
    }

    // The entry holding the object that modify has locked.
    virtual KROZSTATUS Get(const KroZObjContainerModify<T>& modify, int* pos, KroZCacheManKey* key, unsigned char bUpdate)
    {
        KROZSTATUS result = -1;
        {
            KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
            const T* pObject = modify.Get();
            for (int i = 0; pObject != nullptr && i < m_List.GetNum(); ++i) {
                if (m_List.Get(i)->m_Container.Get() != pObject)
                    continue;
                KroZCacheManElement* pElem = Touch(i, bUpdate);
                if (pos != nullptr)
                    *pos = i;
                if (key != nullptr)
                    *key = pElem->m_ElementKey;
                result = KROZ_OK;
                break;
            }
        }
        DelAutomatic(1);
        return result;
    }

    // GetNoWait, repeated after 0 ms sleeps while the key is present but its object busy, unless
    // bNoWait. With neither container nor modify given there is nothing to wait for.
    virtual KROZSTATUS Get(const KroZCacheManKey& key, KroZObjContainer<T>* container, KroZObjContainerModify<T>* modify,
                           unsigned char bNoWait, unsigned char bUpdate, int* pos)
    {
        for (;;) {
            bool bObtained = false;
            const KROZSTATUS result = GetNoWaitInternal(key, container, modify, bUpdate, pos, bObtained);
            if (result != KROZ_OK || bObtained || bNoWait != 0 || (container == nullptr && modify == nullptr))
                return result;
            KroZThreadBase::SleepStatic(0);
        }
    }

    // Gives the entry with the old key the new key: 0, -1 when the old key is absent, and
    // KROZ_ERR_INVALID_ARG (nothing changed) when another entry already has the new key, since
    // two entries with one key would make one of them unreachable.
    virtual KROZSTATUS ReplaceKey(const KroZCacheManKey& oldKey, const KroZCacheManKey& newKey)
    {
        KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
        const int i = Find(oldKey);
        if (i < 0)
            return -1;
        if (oldKey == newKey)
            return KROZ_OK;
        if (Find(newKey) >= 0)
            return KROZ_ERR_INVALID_ARG;
        m_List.Get(i)->m_ElementKey = newKey;
        return KROZ_OK;
    }

    // Inserts at the front, first removing an entry with the same key (waiting for its object),
    // then trims without waiting. 0, or KROZ_ERR_NO_MEMORY.
    virtual KROZSTATUS Set(const KroZCacheManKey& key, KroZObjContainer<T> object)
    {
        KroZCacheManElement* pNew =
            new (std::nothrow) KroZCacheManElement(key, object, static_cast<long long>(KroZBase::GetTimeCount()));
        if (pNew == nullptr)
            return KROZ_ERR_NO_MEMORY;
        for (;;) {
            KroZCacheManElement* pOld = nullptr;
            {
                KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
                const int i = Find(key);
                if (i < 0 || TryUnlink(i, pOld)) {
                    m_List.InsTop(pNew);
                    pNew = nullptr;
                }
            }
            delete pOld;
            if (pNew == nullptr)
                break;
            KroZThreadBase::SleepStatic(0);
        }
        DelAutomatic(1);
        return KROZ_OK;
    }

    // Does nothing here; caches that keep entries on disk write them.
    virtual KROZSTATUS WriteCachedObject(const KroZObjContainerModify<T>& /*modify*/) { return KROZ_OK; }

    // 0 when removed, -1 when absent, 1 when the object was busy under bNoWait.
    KROZSTATUS Del(const KroZCacheManKey& key, unsigned char bNoWait)
    {
        for (;;) {
            KroZCacheManElement* pOld = nullptr;
            {
                KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
                const int i = Find(key);
                if (i < 0)
                    return -1;
                TryUnlink(i, pOld);
            }
            if (pOld != nullptr) {
                delete pOld;
                return KROZ_OK;
            }
            if (bNoWait != 0)
                return 1;
            KroZThreadBase::SleepStatic(0);
        }
    }
    KROZSTATUS DelNoWait(const KroZCacheManKey& key) { return Del(key, 1); }

    // Removes every entry from the tail, waiting for busy objects.
    void DelAll()
    {
        for (;;) {
            const TailStep step = RemoveTail(false);
            if (step == TailStep::Empty)
                return;
            if (step == TailStep::Busy)
                KroZThreadBase::SleepStatic(0);
        }
    }

    // 0 when the tail entry was removed; -1 when the cache is empty or, under bNoWait, the tail busy.
    KROZSTATUS DelBottom(unsigned char bNoWait)
    {
        for (;;) {
            switch (RemoveTail(false)) {
            case TailStep::Removed:
                return KROZ_OK;
            case TailStep::Empty:
                return -1;
            case TailStep::Busy:
                if (bNoWait != 0)
                    return -1;
                KroZThreadBase::SleepStatic(0);
                break;
            }
        }
    }

    mutable KroZBlockSemaphoreX m_MakeUpLock;

private:
    static constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZCacheMan";

    enum class TailStep { Removed, Empty, Busy };

    int Find(const KroZCacheManKey& key) const
    {
        for (int i = 0; i < m_List.GetNum(); ++i) {
            if (m_List.Get(i)->m_ElementKey == key)
                return i;
        }
        return -1;
    }

    // Renews the time and moves the entry to the front when asked; i becomes its new index.
    KroZCacheManElement* Touch(int& i, unsigned char bUpdate)
    {
        KroZCacheManElement* pElem = m_List.Get(i);
        if (bUpdate == 0)
            return pElem;
        pElem->m_nTime = static_cast<long long>(KroZBase::GetTimeCount());
        if (i > 0) {
            m_List.Del(i);
            m_List.InsTop(pElem);
            i = 0;
        }
        return pElem;
    }

    // Under m_Lock: unlinks entry i when its object can be locked for modification at once (an
    // entry without an object is never busy). The caller deletes pOld after letting go of m_Lock.
    bool TryUnlink(int i, KroZCacheManElement*& pOld)
    {
        KroZCacheManElement* pElem = m_List.Get(i);
        if (pElem->m_Container.GetContentsPointer() == nullptr) {
            pOld = m_List.Del(i);
            return true;
        }
        KroZObjContainerModify<T> modify = pElem->m_Container.LockForModify(1);
        if (modify.IsEmpty())
            return false;
        pOld = m_List.Del(i);
        KroZDebug::Assert(modify.Get() == pOld->m_Container.Get(), kSourcePath, __LINE__,
                          "KroZCacheMan : the unlinked entry is not the one locked");
        return true;
    }

    // One removal from the tail; Empty when there is nothing (above the maximum) to remove.
    TailStep RemoveTail(bool bOnlyAboveMax)
    {
        KroZCacheManElement* pOld = nullptr;
        {
            KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
            const int n = m_List.GetNum();
            if (n == 0 || (bOnlyAboveMax && n <= m_nCacheMax))
                return TailStep::Empty;
            if (!TryUnlink(n - 1, pOld))
                return TailStep::Busy;
        }
        delete pOld;
        return TailStep::Removed;
    }

    // Under m_Lock: shares the entry's object into `shared` (an empty holder, so nothing is
    // released here) only when the object can be locked at once, so the cache lock never waits.
    static bool ShareNoWait(const KroZCacheManElement* pElem, KroZObjContainer<T>& shared)
    {
        auto& entry = const_cast<KroZObjContainer<T>&>(pElem->m_Container);
        if (entry.GetContentsPointer() != nullptr) {
            KroZObjContainerReference<T> probe = entry.LockForReference(1, 1, 1);
            if (probe.IsEmpty())
                return false;
            shared.ReleaseAndSet(entry);
            return true;
        }
        shared.ReleaseAndSet(entry);
        return true;
    }

    KROZSTATUS GetNoWaitInternal(const KroZCacheManKey& key, KroZObjContainer<T>* container,
                                 KroZObjContainerModify<T>* modify, unsigned char bUpdate, int* pos, bool& bObtained)
    {
        KROZSTATUS result = -1;
        KroZObjContainer<T> shared;
        bool bShared = false;
        {
            KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
            int i = Find(key);
            if (i >= 0) {
                KroZCacheManElement* pElem = Touch(i, bUpdate);
                if (container != nullptr) {
                    bShared = ShareNoWait(pElem, shared);
                    if (!bShared && modify != nullptr)
                        *modify = KroZObjContainerModify<T>();
                } else if (modify != nullptr) {
                    *modify = pElem->m_Container.LockForModify(1);
                    bObtained = !modify->IsEmpty();
                }
                if (pos != nullptr)
                    *pos = i;
                result = KROZ_OK;
            }
        }
        if (bShared) {
            // Outside the cache lock: releasing what the caller's holder held before may wait.
            container->ReleaseAndSet(shared);
            bObtained = true;
            KroZObjContainerModify<T> held = container->LockForModify(1);
            if (modify != nullptr)
                *modify = std::move(held);
        }
        DelAutomatic(1);
        return result;
    }

    int m_nCacheMax = INT32_MAX;               // guarded by m_Lock
    KroZListPtr<KroZCacheManElement> m_List;   // guarded by m_Lock; index 0 is the most recent
    mutable KroZBlockSemaphoreX m_Lock;
};
