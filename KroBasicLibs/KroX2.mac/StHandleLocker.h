#pragma once
// Locks a handle for a scope. A handle that was locked already is left locked: the locker unlocks
// only what it locked itself.

#include "MemoryHandles.h"

class StHandleLocker {
public:
    explicit StHandleLocker(Handle handle) { Lock(handle); }
    ~StHandleLocker() { RestoreLockState(); }
    StHandleLocker(const StHandleLocker&) = delete;
    StHandleLocker& operator=(const StHandleLocker&) = delete;

    // Undoes this locker's lock on the held handle, then locks the new one.
    void Adopt(Handle handle);
    // Undoes this locker's lock and lets go of the handle.
    Handle Release();
    // Undoes this locker's lock; the handle stays held.
    void RestoreLockState();

private:
    void Lock(Handle handle);

    Handle m_Handle = nullptr;
    bool m_LockedHere = false;
};
