#pragma once
// Access locking of one file among the storages that use it.
//
// Every storage that opens the file registers a KroZFileAccessElm with the file's shared
// KroZFileAccessLock. A locked lock refuses new users; the lock can also ask its users to close
// the file now, which they do through KroZFileAccessObj::AutoCloseFile and reopen later. Whoever
// needs the file to itself locks the lock and waits until the last user has left.
//
// Lock order: a user's own storage lock, then m_Lock. Nobody calls into a user (AutoCloseFile)
// while holding m_Lock.

#include <atomic>
#include <cstdint>

#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"
#include "KroZString.h"
#include "Multiprocessing.h"

// What holds a file open on behalf of a user.
class KroZFileAccessObj {
public:
    virtual ~KroZFileAccessObj() = default;
    // Closes the file now; 1 when it is closed afterwards. The base holds nothing: 0.
    virtual int AutoCloseFile();
};

// One user of a file.
class KroZFileAccessElm : public KroZObjContents {
public:
    // Without an owner task the current thread owns the element.
    KroZFileAccessElm(char const* name, MPTaskID owner, KroZFileAccessObj* pObject);
    ~KroZFileAccessElm() override = default;

    KroZString const& GetName() const { return m_Name; }
    MPTaskID GetOwner() const { return m_Owner; }
    KroZFileAccessObj* GetAccessObject() const { return m_pObject; }

private:
    KroZString m_Name;
    MPTaskID m_Owner;
    KroZFileAccessObj* m_pObject;
};

class KroZFileAccessLock : public KroZObjContents {
public:
    KroZFileAccessLock();
    ~KroZFileAccessLock() override;

    // Whether users must close the file now.
    virtual bool IsCloseRequested() const;

    // Adds a share of the element unless the lock is locked; true when added.
    bool AddRefIfUnlocked(KroZObjContainer<KroZFileAccessElm> const& element);
    // Removes that element (the same object); the last one out releases the in-use signal. An
    // element that is not registered changes nothing.
    void Release(KroZObjContainer<KroZFileAccessElm> const& element);

    // The other side: refuse new users, ask users to close, wait until none is left.
    void SetLocked(bool bLocked);
    bool IsLocked() const;
    void RequestClose(bool bClose);
    int32_t GetUserCount() const;
    // True when no user is left within the time (milliseconds; -1 without limit, 0 test only).
    bool WaitUntilUnused(int32_t milliseconds);

private:
    using Entry = KroZListElementTemplate<KroZObjContainer<KroZFileAccessElm>>;

    mutable KroZSemaphoreX m_Lock;  // guards the fields below
    KroZSemaphoreX m_InUse;         // a signal: released when the last user leaves
    bool m_bLocked;
    KroZList m_Users;  // of Entry
    int32_t m_nUsers;
    std::atomic<bool> m_bCloseRequested;
};
