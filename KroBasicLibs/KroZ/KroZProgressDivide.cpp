#include "KroZProgressDivide.h"

#include <cmath>
#include <limits>

#include "KroZBase.h"

namespace {

int32_t Saturate(double v)
{
    if (!(v > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (v >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

KroZProgressDivideSlave::~KroZProgressDivideSlave()
{
    m_pMaster = nullptr;
}

bool KroZProgressDivideSlave::IsCancel()
{
    return m_pMaster != nullptr && m_pMaster->IsCancel2();
}

void KroZProgressDivideSlave::SetPos(int32_t nPos)
{
    if (m_pMaster != nullptr)
        m_pMaster->SetPos2(nPos);
}

bool KroZProgressDivideSlave::IsMultiThreadSafety() const
{
    return m_pMaster != nullptr && m_pMaster->IsMultiThreadSafety();
}

KroZProgressDivide::KroZProgressDivide()
    : m_pParent(nullptr), m_nTotal2(0), m_nCount2(0), m_nPos(0), m_nPos2(0), m_nLastPos(0), m_nLastTick(0),
      m_bStarted2(0), m_bMultiThread(false), m_bMultiThreadMode(0), m_dProgressFact2(0.5), m_bCancelled(false),
      m_Slave(this)
{
}

KroZProgressDivide::~KroZProgressDivide()
{
    m_Slave.m_pMaster = nullptr;
}

void KroZProgressDivide::SetCancelFlag()
{
    m_bCancelled.store(true, std::memory_order_relaxed);
    m_bCancel = 1;
}

bool KroZProgressDivide::IsCancel2()
{
    if (m_bCancelled.load(std::memory_order_relaxed))
        return true;
    KroZProgress* parent = m_pParent.load(std::memory_order_relaxed);
    if (parent != nullptr && parent->IsCancel()) {
        SetCancelFlag();
        return true;
    }
    return false;
}

bool KroZProgressDivide::IsCancel()
{
    if (m_bMultiThread.load(std::memory_order_relaxed))
        return m_bCancelled.load(std::memory_order_relaxed);
    return IsCancel2();
}

void KroZProgressDivide::SetPos(int32_t nPos)
{
    if (m_pParent.load(std::memory_order_relaxed) == nullptr)
        return;
    m_nPos.store(nPos, std::memory_order_relaxed);
    if (!m_bMultiThread.load(std::memory_order_relaxed))
        SetPos2(m_nPos2.load(std::memory_order_relaxed));
}

bool KroZProgressDivide::IsMultiThreadSafety() const
{
    if (m_bMultiThread.load(std::memory_order_relaxed))
        return true;
    const KroZProgress* parent = m_pParent.load(std::memory_order_relaxed);
    return parent != nullptr && parent->IsMultiThreadSafety();
}

void KroZProgressDivide::SetPos2(int32_t nPercentage)
{
    KroZProgress* parent = m_pParent.load(std::memory_order_relaxed);
    if (parent == nullptr)
        return;
    const double f = m_dProgressFact2;
    const int32_t p = Saturate(std::floor(m_nPos.load(std::memory_order_relaxed) * (1 - f) + f * nPercentage + 0.5));
    const int32_t lastPos = m_nLastPos.load(std::memory_order_relaxed);
    if (p != lastPos && parent->GetMaskCount() < 1)
        parent->SetPos(p);
    if (m_bMultiThread.load(std::memory_order_relaxed)) {
        // Workers only read the divider's own flag; it is refreshed here, about every 10 ms or
        // whenever the position moves.
        const uint32_t now = static_cast<uint32_t>(KroZBase::GetTimeCount());
        if (now - m_nLastTick.load(std::memory_order_relaxed) > 10 || p != lastPos) {
            if (!m_bCancelled.load(std::memory_order_relaxed) && parent->IsCancel())
                SetCancelFlag();
            m_nLastTick.store(now, std::memory_order_relaxed);
        }
    }
    m_nLastPos.store(p, std::memory_order_relaxed);
    m_nPos2.store(nPercentage, std::memory_order_relaxed);
}

void KroZProgressDivide::DecideMultiThread()
{
    const KroZProgress* parent = m_pParent.load(std::memory_order_relaxed);
    m_bMultiThread.store(m_bMultiThreadMode != 0 && parent != nullptr && !parent->IsMultiThreadSafety(),
                         std::memory_order_relaxed);
}

int16_t KroZProgressDivide::SetMultiThreadMode(uint8_t bOn)
{
    m_bMultiThreadMode = bOn;
    DecideMultiThread();
    return 0;
}

int16_t KroZProgressDivide::SetProgressFact2(double f)
{
    m_dProgressFact2 = std::isnan(f) ? 1.0 : std::fmin(1.0, std::fmax(0.0, f));
    return 0;
}

int16_t KroZProgressDivide::StartProgress2(KroZProgress* pParent, int32_t nTotal)
{
    if (m_bStarted2)
        EndProgress2();
    m_pParent.store(pParent, std::memory_order_relaxed);
    m_bStarted2 = 1;
    m_nTotal2 = nTotal;
    m_nCount2 = 0;
    m_nLastPos.store(0, std::memory_order_relaxed);
    m_nPos2.store(0, std::memory_order_relaxed);
    m_nPos.store(0, std::memory_order_relaxed);
    m_nLastTick.store(0, std::memory_order_relaxed);
    SetPos2(0);
    if (pParent != nullptr && pParent->IsCancel())
        SetCancelFlag();
    DecideMultiThread();
    return 0;
}

int16_t KroZProgressDivide::Progress2(int32_t nCount, uint8_t bRelative)
{
    if (!m_bStarted2)
        return -1;
    if (bRelative) {
        if (nCount == 0)
            return 0;
        nCount = static_cast<int32_t>(static_cast<int64_t>(m_nCount2) + nCount);
    }
    const bool multiThread = m_bMultiThread.load(std::memory_order_relaxed);
    if (nCount == m_nCount2) {
        if (multiThread)
            SetPos2(m_nPos2.load(std::memory_order_relaxed));
        return 0;
    }
    m_nCount2 = nCount;
    int32_t percentage = 0;
    if (m_nTotal2 != 0) {
        const int64_t q = static_cast<int64_t>(nCount) * 100 / m_nTotal2;
        percentage = static_cast<int32_t>(q < 1 ? 1 : (q > 99 ? 99 : q));
    }
    if (percentage != m_nPos2.load(std::memory_order_relaxed) || multiThread)
        SetPos2(percentage);
    return 0;
}

void KroZProgressDivide::Idle2()
{
    SetPos2(m_nPos2.load(std::memory_order_relaxed));
}

int16_t KroZProgressDivide::EndProgress2()
{
    if (!m_bStarted2)
        return -1;
    if (!m_bCancelled.load(std::memory_order_relaxed))
        SetPos2(100);
    m_pParent.store(nullptr, std::memory_order_relaxed);
    m_bStarted2 = 0;
    return 0;
}
