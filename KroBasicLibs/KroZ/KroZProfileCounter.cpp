#include "KroZProfileCounter.h"

#include <algorithm>
#include <iterator>

#include "KroZStorageTools.h"
#include "KroZStringEx2.h"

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

void KroZProfileCounter::AddPass(int pass)
{
    if (m_bProfile == 0)
        return;
    KroZStBlock<KroZSemaphoreX> block(&m_Lock, __LINE__, __FILE__);
    if (static_cast<unsigned int>(pass) >= kPassSlots)
        ++m_nOutOfRange;
    else
        ++m_nPass[pass];
}

uint32_t KroZProfileCounter::LockedTotal()
{
    KroZStBlock<KroZSemaphoreX> block(&m_Lock, __LINE__, __FILE__);
    return m_nTotal;
}

void KroZProfileCounter::Report(KroZStringEx2* pOut)
{
    if (!pOut)
        return;
    // A consistent snapshot: counting may go on on other threads while the report is built.
    uint32_t total = 0, outOfRange = 0;
    uint32_t passes[kPassSlots];
    {
        KroZStBlock<KroZSemaphoreX> block(&m_Lock, __LINE__, __FILE__);
        total = m_nTotal;
        outOfRange = m_nOutOfRange;
        std::copy(std::begin(m_nPass), std::end(m_nPass), std::begin(passes));
    }
    pOut->Format("%s\r\n\tカウンタ\t回数    \t％     \r\n\t合計    \t%8u\t100.000\r\n",
                 m_pName ? m_pName : "(NULL)", total);
    if (total == 0)
        return;
    const auto percent = [total](uint32_t count) { return count * 100.0 / total; };
    uint32_t sum = 0;
    for (int pass = 0; pass < kPassSlots; ++pass) {
        if (passes[pass] == 0)
            continue;
        pOut->AppendFormat("\tPass#%03d\t%8u\t%7.3f\r\n", pass, passes[pass], percent(passes[pass]));
        sum += passes[pass];
    }
    if (outOfRange != 0) {
        pOut->AppendFormat("\t範囲外\t%8u\t%7.3f\r\n", outOfRange, percent(outOfRange));
        sum += outOfRange;
    }
    // Runs counted without a matching pass.
    if (sum < total)
        pOut->AppendFormat("\tそれ以外\t%8u\t%7.3f\r\n", total - sum, percent(total - sum));
}

int KroZProfileCounter::AllReport(KroZStringEx2* pOut)
{
    if (!pOut)
        return -1;
    pOut->Empty();
    const int registered = m_List.GetNum();
    int reported = 0;
    for (int i = 0; i < registered; ++i) {
        KroZProfileCounter* pCounter = m_List.Get(i);
        if (!pCounter || pCounter->LockedTotal() == 0)
            continue;
        KroZStringEx2 work;
        pCounter->Report(&work);
        *pOut += work;
        ++reported;
    }
    return reported;
}

int16_t KroZProfileCounter::IsExistAllReport()
{
    const int registered = m_List.GetNum();
    for (int i = 0; i < registered; ++i) {
        KroZProfileCounter* pCounter = m_List.Get(i);
        if (pCounter && pCounter->LockedTotal() != 0)
            return 1;
    }
    return 0;
}

int KroZProfileCounter::WriteReport(KroZStorage* pStorage)
{
    if (!pStorage)
        return -1;
    KroZStringEx2 report;
    const int reported = AllReport(&report);
    if (reported > 0) {
        KroZStorageTools::WriteStringWithEOL(pStorage, "KroZProfileCounter::WriteReport() : プロファイルカウンタ結果");
        if (KroZStorageTools::WriteString(pStorage, report) != 0)
            return -1;
    }
    return reported;
}
