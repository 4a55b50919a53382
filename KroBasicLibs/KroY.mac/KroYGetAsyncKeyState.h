#pragma once
// A key-state poller with a view of its own: besides whether a key is down now (bit 15), it
// reports (bit 0) a press that some other poller's query saw since this one last asked, so every
// poller learns of each press at its own pace.
//
// Without a window-system session no key is ever down here; the user-interface layer (or a
// test) may put another platform query in place.

#include <atomic>
#include <cstdint>
#include <memory>

#include "CPtrList.h"
#include "KroZSemaphoreX.h"

class KroYGetAsyncKeyState {
public:
    // Bit 15: down now; bit 0: pressed since the previous platform query.
    using PlatformQuery = int16_t (*)(int virtualKey);

    KroYGetAsyncKeyState();
    ~KroYGetAsyncKeyState();
    KroYGetAsyncKeyState(const KroYGetAsyncKeyState&) = delete;
    KroYGetAsyncKeyState& operator=(const KroYGetAsyncKeyState&) = delete;

    int16_t GetAsyncKeyState(int virtualKey);

    // Null restores the Windows-style query of the platform layer; returns the one replaced.
    static PlatformQuery SetPlatformQuery(PlatformQuery query);

    // Every poller, guarded by m_Semaphore.
    static CPtrList m_InstanceArray;
    static KroZSemaphoreX m_Semaphore;

private:
    // One byte per virtual key; bit 0 set by other pollers (under m_Semaphore), taken by this one.
    std::unique_ptr<std::atomic<uint8_t>[]> m_pPending;
};
