#include "KroYGetAsyncKeyState.h"

#include "KroYLockHold.h"
#include "KroYWinFunctions.h"

CPtrList KroYGetAsyncKeyState::m_InstanceArray;
KroZSemaphoreX KroYGetAsyncKeyState::m_Semaphore;

namespace {

constexpr int kKeyCount = 256;

std::atomic<KroYGetAsyncKeyState::PlatformQuery> g_Query{nullptr};

} // namespace

KroYGetAsyncKeyState::KroYGetAsyncKeyState() : m_pPending(new std::atomic<uint8_t>[kKeyCount])
{
    for (int i = 0; i < kKeyCount; ++i)
        m_pPending[i].store(0, std::memory_order_relaxed);
    KroYLockHold hold(m_Semaphore, __LINE__, __FILE__);
    m_InstanceArray.AddTail(this);
}

KroYGetAsyncKeyState::~KroYGetAsyncKeyState()
{
    KroYLockHold hold(m_Semaphore, __LINE__, __FILE__);
    const int position = m_InstanceArray.Find(this);
    if (position != 0)
        m_InstanceArray.RemoveAt(position);
}

KroYGetAsyncKeyState::PlatformQuery KroYGetAsyncKeyState::SetPlatformQuery(PlatformQuery query)
{
    return g_Query.exchange(query, std::memory_order_acq_rel);
}

int16_t KroYGetAsyncKeyState::GetAsyncKeyState(int virtualKey)
{
    const PlatformQuery query = g_Query.load(std::memory_order_acquire);
    const int16_t state = query ? query(virtualKey) : ::GetAsyncKeyState(virtualKey);
    if (virtualKey < 0 || virtualKey >= kKeyCount)
        return state;
    const uint8_t pending = m_pPending[virtualKey].exchange(0, std::memory_order_acq_rel);
    if (state & 1) {
        KroYLockHold hold(m_Semaphore, __LINE__, __FILE__);
        for (int position = m_InstanceArray.GetHeadPosition(); position != 0;) {
            auto* other = static_cast<KroYGetAsyncKeyState*>(m_InstanceArray.GetNext(position));
            if (other && other != this)
                other->m_pPending[virtualKey].fetch_or(1, std::memory_order_acq_rel);
        }
    }
    return static_cast<int16_t>(state | pending);
}
