#pragma once
// Saves a handle's state bits for a scope and puts them back at its end.

#include "MemoryHandles.h"

class StHandleState {
public:
    explicit StHandleState(Handle handle) : m_Handle(handle), m_SavedState(HGetState(handle)) {}
    ~StHandleState() { HSetState(m_Handle, m_SavedState); }
    StHandleState(const StHandleState&) = delete;
    StHandleState& operator=(const StHandleState&) = delete;

private:
    Handle m_Handle;
    int8_t m_SavedState;
};
