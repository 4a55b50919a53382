#include "StHandleLocker.h"

void StHandleLocker::Lock(Handle handle)
{
    m_Handle = handle;
    m_LockedHere = false;
    if (handle && (HGetState(handle) & kHandleLockedMask) == 0) {
        HLock(handle);
        m_LockedHere = MemError() == noErr;
    }
}

void StHandleLocker::Adopt(Handle handle)
{
    RestoreLockState();
    Lock(handle);
}

Handle StHandleLocker::Release()
{
    RestoreLockState();
    Handle handle = m_Handle;
    m_Handle = nullptr;
    return handle;
}

void StHandleLocker::RestoreLockState()
{
    if (m_LockedHere)
        HUnlock(m_Handle);
    m_LockedHere = false;
}
