#pragma once
// Shared ownership of engine objects across owners and threads.
//
// A KroZObjContents carries its own recursive lock and a reference count; every owner holds it
// through a KroZObjContainer, whose own recursive lock guards the pointer it holds. The last
// container to let go finalises the object on the releasing thread. Callers that work on a held
// object take a guard (reference or modify), which keeps the container and, optionally, the
// object locked for the guard's lifetime.
//
// Lock order: a container's lock, then its object's lock, then the statistics counter's lock.
// Operations on two containers never wait for one while holding the other: they try, back off
// and retry, so two threads that share in opposite directions cannot lock each other out.

#include <cstdint>

#include "KroZDebug.h"
#include "KroZInterlockedCounter.h"
#include "KroZSemaphoreX.h"

class KroZObjContainerBase;

// Base of every reference-counted engine object.
class KroZObjContents {
public:
    KroZObjContents();
    // A copy is a fresh, unshared object: count, lock and size are never copied.
    KroZObjContents(KroZObjContents const&);
    KroZObjContents& operator=(KroZObjContents const&) { return *this; }

    // Asked by the container that released the last reference; true means "delete me".
    // Objects that dispose of themselves elsewhere answer false.
    virtual bool KroZObjContentsAutomaticFinalize();
    virtual ~KroZObjContents();

    // The fields below change only while this object's lock and its container's lock are held.
    int32_t KroZObjContentsRefCnt;          // number of containers holding the object
    KroZBlockSemaphoreX m_sem;              // the object's own recursive lock
    uint8_t KroZObjContentsFreeOnDestract;  // counted in the global statistics
    uint32_t m_Bytes;                       // size counted while referenced
    int32_t m_nDebugNumber;                 // life state, see KroZObjContentsLifeState

    // Life states kept in m_nDebugNumber, readable in a memory dump.
    enum KroZObjContentsLifeState : int32_t {
        kLifeConstructed = 0,
        kLifeCopyConstructed = 1,
        kLifeDestroyed = 2,
        kLifeDeletedByContainer = -2,
        kLifeDisposing = -3,
        kLifeDisposed = -4,
    };
};

// A guard on a container: keeps the container and, optionally, its object locked while it lives.
// Guards move (the source is emptied) and are never copied; the destructor releases both locks.
class KroZObjContainerReferenceBase {
public:
    KroZObjContainerReferenceBase() = default;
    KroZObjContainerReferenceBase(KroZObjContainerReferenceBase&& other) noexcept;
    KroZObjContainerReferenceBase& operator=(KroZObjContainerReferenceBase&& other) noexcept;
    KroZObjContainerReferenceBase(KroZObjContainerReferenceBase const&) = delete;
    KroZObjContainerReferenceBase& operator=(KroZObjContainerReferenceBase const&) = delete;
    ~KroZObjContainerReferenceBase();

    // Moves the guard to another container (null releases it). The new locks are taken before the
    // old ones are let go. With bNoWait, a container or object held by another task, or an empty
    // container, fails with -1 and leaves the guard unchanged.
    int32_t SetContainer(KroZObjContainerBase* pContainer, uint8_t bNoWait, uint8_t bLockContainer,
                         uint8_t bLockContents);

    KroZObjContainerBase* GetContainer() const { return m_pContainer; }
    KroZObjContents* GetContents() const { return m_pContents; }
    bool IsContainerLocked() const { return m_bContainerLocked != 0; }
    bool IsContentsLocked() const { return m_bContentsLocked != 0; }
    // True when the guard reached no object (it may still hold a container lock).
    bool IsEmpty() const { return m_pContents == nullptr; }

protected:
    friend class KroZObjContainerBase;

    // Takes over locks already acquired by the caller, after releasing what the guard held.
    void Adopt(KroZObjContainerBase* pContainer, KroZObjContents* pContents, bool bContainerLocked,
               bool bContentsLocked);
    void ReleaseHeld();
    void MoveFrom(KroZObjContainerReferenceBase& other);

    KroZObjContainerBase* m_pContainer = nullptr;
    KroZObjContents* m_pContents = nullptr;
    uint8_t m_bContainerLocked = 0;
    uint8_t m_bContentsLocked = 0;
};

// A guard that may also replace the object of the container it holds locked.
class KroZObjContainerModifyBase : public KroZObjContainerReferenceBase {
public:
    KroZObjContainerModifyBase() = default;
    KroZObjContainerModifyBase(KroZObjContainerModifyBase&&) noexcept = default;
    KroZObjContainerModifyBase& operator=(KroZObjContainerModifyBase&&) noexcept = default;

    // Puts pNew (locked by this guard from now on) into the container and releases the object it
    // replaces, finalising it when that was its last reference. -1 when the guard holds no
    // container and pNew is not null.
    int32_t SetContents(KroZObjContents* pNew, uint32_t size);
};

template <class T>
class KroZObjContainerReference : public KroZObjContainerReferenceBase {
public:
    KroZObjContainerReference() = default;
    explicit KroZObjContainerReference(KroZObjContainerReferenceBase&& base) noexcept
    {
        MoveFrom(base);
    }
    T* Get() const { return static_cast<T*>(m_pContents); }
    T* operator->() const { return Get(); }
};

template <class T>
class KroZObjContainerModify : public KroZObjContainerModifyBase {
public:
    KroZObjContainerModify() = default;
    explicit KroZObjContainerModify(KroZObjContainerModifyBase&& base) noexcept { MoveFrom(base); }
    T* Get() const { return static_cast<T*>(m_pContents); }
    T* operator->() const { return Get(); }
};

// Untyped holder of one reference to a KroZObjContents.
class KroZObjContainerBase {
public:
    KroZObjContainerBase();
    // Copying shares the other container's object.
    KroZObjContainerBase(KroZObjContainerBase const& other);
    KroZObjContainerBase& operator=(KroZObjContainerBase const& other);
    virtual ~KroZObjContainerBase();

    // Holds pNew (may be null) in place of the current object. size is recorded as the object's
    // counted size when this is its first reference.
    void ReleaseAndSet(KroZObjContents* pNew, uint32_t size);
    // Shares the other container's object; never waits for one container while holding the other.
    void ReleaseAndSet(KroZObjContainerBase const& other);

    // Empties the container and hands the object to the caller. *pbLast (when given) is 1 when the
    // caller now owns it (it was the last reference and has left the statistics), 0 when other
    // containers still hold it (the caller may use it only while they do).
    KroZObjContents* Detach(uint8_t* pbLast);
    // Empties the container without finalising the object. Returns the object only when this was
    // its last reference (it is then the caller's and out of the statistics); an object other
    // containers still hold stays theirs and null is returned.
    KroZObjContents* DetachForce();

    // The core step; the caller holds this container's lock.
    KroZObjContents* _ReleaseAndSet(KroZObjContents* pNew, uint32_t size, uint8_t bDetach,
                                    uint8_t* pbLast, uint8_t bForce, uint8_t bLockContents);

    KroZObjContainerReferenceBase LockForReference(uint8_t bNoWait, uint8_t bLockContainer,
                                                   uint8_t bLockContents);
    KroZObjContainerModifyBase LockForModify(uint8_t bNoWait);

    // Guards on this container and another one at once, taken without ever waiting while one of
    // them is held. The guard on the other container is stored in *pOther; when both containers
    // (or both objects) are the same, the second guard takes no second lock. With bNoRetry set
    // one round is tried; otherwise rounds repeat 1 ms apart. A container that holds no object is
    // never granted, so both guards come back empty at once.
    KroZObjContainerModifyBase MultiLockForModifyReference(KroZObjContainerBase const& other,
                                                           KroZObjContainerReferenceBase* pOther,
                                                           uint8_t bNoRetry);
    KroZObjContainerReferenceBase MultiLockForReference(KroZObjContainerBase const& other,
                                                        KroZObjContainerReferenceBase* pOther,
                                                        uint8_t bNoRetry) const;

    // Unlocked read of the held object; callers that act on it hold a guard.
    KroZObjContents* GetContentsPointer() const { return m_p; }

    // Sums m_Bytes of every counted object.
    static KroZInterlockedCounter<long long> m_AllocatedMemoryBytes;

protected:
    friend class KroZObjContainerReferenceBase;
    friend class KroZObjContainerModifyBase;

    enum class TryResult { kGranted, kBusy, kEmpty };
    // One no-wait attempt on this container (when bLockContainer) and its object, whose lock is
    // not taken when it is pHeld (already locked by the caller). Nothing stays locked unless
    // granted.
    TryResult TryGrant(bool bLockContainer, KroZObjContents const* pHeld, KroZObjContents** ppContents,
                       bool* pbContentsLocked) const;
    // One no-wait round of the multi-lock; fills both guards or leaves both as they were.
    TryResult TryLockPair(KroZObjContainerBase const& other, KroZObjContainerReferenceBase& mine,
                          KroZObjContainerReferenceBase& theirs) const;
    template <class Guard>
    Guard MultiLock(KroZObjContainerBase const& other, KroZObjContainerReferenceBase* pOther,
                    uint8_t bNoRetry) const;

    mutable KroZBlockSemaphoreX m_sem;  // guards m_p
    KroZObjContents* m_p;
};

// Typed holder: the container of an object of class T (or derived from it).
template <class T>
class KroZObjContainer : public KroZObjContainerBase {
public:
    KroZObjContainer() = default;
    KroZObjContainer(KroZObjContainer const&) = default;
    KroZObjContainer& operator=(KroZObjContainer const&) = default;
    // A held object smaller than T means the memory is corrupt; reported, then released.
    ~KroZObjContainer() override
    {
        KroZDebug::Assert(m_p == nullptr || m_p->m_Bytes >= sizeof(T),
                          "KroBasicLibs/KroZ/KroZObjContainer", 1009,
                          "~KroZObjContainer() : m_Bytes が不正です。メモリが破壊されているかも知れません。");
    }

    // Holds p, counted with the size of U (the most derived class the caller knows).
    template <class U>
    void Set(U* p)
    {
        ReleaseAndSet(p, sizeof(U));
    }

    KroZObjContainerModify<T> LockForModify(uint8_t bNoWait)
    {
        return KroZObjContainerModify<T>(KroZObjContainerBase::LockForModify(bNoWait));
    }
    KroZObjContainerReference<T> LockForReference(uint8_t bNoWait, uint8_t bLockContainer,
                                                  uint8_t bLockContents)
    {
        return KroZObjContainerReference<T>(
            KroZObjContainerBase::LockForReference(bNoWait, bLockContainer, bLockContents));
    }

    T* Get() const { return static_cast<T*>(m_p); }
};
