#include "KroZSemaphore.h"

#include "Multiprocessing.h"

namespace {
std::atomic<uint32_t> g_barrierDummy{0};
}

bool KroZSemaphore::m_bLockFastEnable = true;
bool KroZSemaphore::m_bExecMFENCE = false;

void _ReadWriteBarrier()
{
    g_barrierDummy.fetch_add(1, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

int32_t KroZSemaphore::Init()
{
    m_bExecMFENCE = true;
    return 0;
}

uint8_t KroZSemaphore::SetTest()
{
    _ReadWriteBarrier();
    const uint8_t flag = m_Flag.load(std::memory_order_relaxed);
    if (flag != 0)
        return flag;
    if (m_bExecMFENCE)
        std::atomic_thread_fence(std::memory_order_seq_cst);
    return m_Flag.exchange(1, std::memory_order_acquire);
}

void KroZSemaphore::Wait(int32_t /*milliseconds*/)
{
    MPYield();
}

void KroZSemaphore::WaitAndSet(int32_t milliseconds)
{
    if (m_bLockFastEnable) {
        for (int round = 0; round < 100; ++round) {
            if (SetTest() == 0)
                return;
            Wait(milliseconds);
        }
    }
    for (;;) {
        Wait(milliseconds);
        if (SetTest() == 0)
            return;
    }
}

void KroZSemaphore::WaitAndSetFast()
{
    WaitAndSet(m_bLockFastEnable ? 0 : 1);
}

void KroZSemaphore::WaitFast()
{
    Wait(m_bLockFastEnable ? 0 : 1);
}

bool KroZSemaphore::IsLockFastEnable()
{
    return m_bLockFastEnable;
}
