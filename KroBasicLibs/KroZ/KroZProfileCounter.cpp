#include "KroZProfileCounter.h"

#include <algorithm>
#include <iterator>

std::atomic<uint8_t> KroZProfileCounter::m_bProfile{0};
KroZListPtrMT<KroZProfileCounter> KroZProfileCounter::m_List;

KroZProfileCounter::KroZProfileCounter(const char* pName) : m_pName(pName), m_nTotal(0), m_nOutOfRange(0)
{
    std::fill(std::begin(m_nPass), std::end(m_nPass), 0u);
}

KroZProfileCounter::~KroZProfileCounter()
{
    if (m_nTotal != 0)
        m_List.Del(this);
}

void KroZProfileCounter::AddCount()
{
    if (m_bProfile == 0)
        return;
    KroZStBlock<KroZSemaphoreX> block(&m_Lock, __LINE__, __FILE__);
    if (m_nTotal == 0)
        m_List.InsBottom(this);
    ++m_nTotal;
}
