#pragma once
// The older byte-flag spin semaphore. It has no release operation: the holder stores 0 into
// the flag.

#include <atomic>
#include <cstdint>

// Keeps the compiler from moving memory accesses across the call.
void _ReadWriteBarrier();

class KroZSemaphore {
public:
    KroZSemaphore() = default;
    KroZSemaphore(const KroZSemaphore&) = delete;
    KroZSemaphore& operator=(const KroZSemaphore&) = delete;

    // Always 0.
    static int32_t Init();
    // One attempt: 0 when this call took the flag, otherwise the (non-zero) flag, unwritten.
    uint8_t SetTest();
    // Yields; the milliseconds are ignored.
    static void Wait(int32_t milliseconds);
    // Returns once SetTest has taken the flag.
    void WaitAndSet(int32_t milliseconds);
    void WaitAndSetFast();
    static void WaitFast();
    static bool IsLockFastEnable();

    static bool m_bLockFastEnable;
    static bool m_bExecMFENCE;

    std::atomic<uint8_t> m_Flag{0};  // 0 free, non-zero held
};
