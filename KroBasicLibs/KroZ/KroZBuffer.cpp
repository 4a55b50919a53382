#include "KroZBuffer.h"

#include "KroZSemaphoreX.h"

namespace {

int32_t SleepThread(int32_t milliseconds)
{
    KroZSemaphoreX::Wait(milliseconds);
    return 0;
}

std::atomic<KroZBufferBase::RetrySleepFunc> g_pRetrySleep{&SleepThread};
std::atomic<KroZBufferBase::RetryObserverFunc> g_pRetryObserver{nullptr};

}  // namespace

KroZInterlockedCounter<long long> KroZBufferBase::m_AllocatedMemoryBytes;
std::atomic<int32_t> KroZBufferBase::m_FailAllocRetryCntDefault{0};

int16_t KroZBufferBase::SetFailAllocRetryCntDefault(int32_t count)
{
    if (count < 0) {
        return -1;
    }
    m_FailAllocRetryCntDefault.store(count, std::memory_order_relaxed);
    return 0;
}

void KroZBufferBase::RetryReportFunc(int32_t retries, size_t bytes, uint8_t bFailed)
{
    RetryObserverFunc pObserver = g_pRetryObserver.load(std::memory_order_acquire);
    if (pObserver != nullptr) {
        pObserver(retries, bytes, bFailed);
    }
}

void KroZBufferBase::SubAllocatedMemoryBytes(size_t bytes)
{
    m_AllocatedMemoryBytes.Sub(static_cast<long long>(bytes));
}

KroZBufferBase::RetrySleepFunc KroZBufferBase::SetRetrySleep(RetrySleepFunc pSleep)
{
    return g_pRetrySleep.exchange(pSleep != nullptr ? pSleep : &SleepThread, std::memory_order_acq_rel);
}

KroZBufferBase::RetryObserverFunc KroZBufferBase::SetRetryObserver(RetryObserverFunc pObserver)
{
    return g_pRetryObserver.exchange(pObserver, std::memory_order_acq_rel);
}

void KroZBufferBase::RetrySleep(int32_t milliseconds)
{
    g_pRetrySleep.load(std::memory_order_acquire)(milliseconds);
}

bool KroZBufferBase::ByteSize(int32_t count, size_t elementSize, size_t* pBytes)
{
    return count >= 0 && !__builtin_mul_overflow(static_cast<size_t>(count), elementSize, pBytes);
}

int32_t KroZBufferAligned_GetDefAlignment()
{
    return 0;
}

int32_t KroZBufferAligned_GetDefAlignOffset()
{
    return 0;
}
