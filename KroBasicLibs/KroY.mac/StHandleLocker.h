#pragma once
// Locks a handle for a scope; at the end the handle gets back the state it had, so a handle that
// was locked already stays locked.

#include "MemoryHandles.h"

class StHandleLocker {
public:
    explicit StHandleLocker(Handle handle) : m_Handle(handle), m_SavedState(HGetState(handle))
    {
        HLock(m_Handle);
    }
    ~StHandleLocker() { HSetState(m_Handle, m_SavedState); }
    StHandleLocker(const StHandleLocker&) = delete;
    StHandleLocker& operator=(const StHandleLocker&) = delete;

private:
    Handle m_Handle;
    int8_t m_SavedState;
};
