#include "KroZProgress.h"

KroZProgress::KroZProgress()
    : m_nTotalCount(0), m_nCount(0), m_nPos(0), m_bStarted(0), m_nMaskCount(0), m_bCancel(0)
{
}

KroZProgress::~KroZProgress()
{
    if (m_bStarted && m_nMaskCount <= 0)
        Finish();
}

int KroZProgress::GetObjectType() const
{
    return 1;
}

bool KroZProgress::IsCancel()
{
    return m_bCancel != 0;
}

void KroZProgress::SetPos(int32_t)
{
}

int32_t KroZProgress::GetPos() const
{
    return -1;
}

bool KroZProgress::IsMultiThreadSafety() const
{
    return false;
}

int32_t KroZProgress::Percentage(int32_t nCount, int32_t nTotalCount)
{
    if (nTotalCount == 0)
        return 0;
    const int64_t p = static_cast<int64_t>(nCount) * 100 / nTotalCount;
    if (p < 1)
        return 1;
    if (p > 99)
        return 99;
    return static_cast<int32_t>(p);
}

void KroZProgress::ReportPercentage()
{
    const int32_t nPos = Percentage(m_nCount, m_nTotalCount);
    if (nPos == m_nPos)
        return;
    m_nPos = nPos;
    SetPos(nPos);
}

// A cancelled run ends without claiming completion.
void KroZProgress::Finish()
{
    if (!IsCancel()) {
        m_nPos = 100;
        SetPos(100);
    }
    m_bStarted = 0;
}

int16_t KroZProgress::StartProgress(int32_t nTotalCount)
{
    if (m_nMaskCount > 0)
        return 0;
    if (m_bStarted)
        Finish();
    m_bStarted = 1;
    m_nTotalCount = nTotalCount;
    m_nCount = 0;
    m_nPos = 0;
    SetPos(0);
    return 0;
}

int16_t KroZProgress::Progress(int32_t nCount, uint8_t bRelative)
{
    if (m_nMaskCount > 0)
        return 0;
    if (!m_bStarted)
        return -1;
    if (bRelative) {
        if (nCount != 0) {
            m_nCount += nCount;
            ReportPercentage();
        }
    } else if (nCount != m_nCount) {
        m_nCount = nCount;
        ReportPercentage();
    }
    return 0;
}

int16_t KroZProgress::ModifyProgress(int32_t nTotalCount, uint8_t bRelative)
{
    if (m_nMaskCount > 0)
        return 0;
    if (!m_bStarted)
        return -1;
    if (!bRelative) {
        m_nTotalCount = nTotalCount;
        ReportPercentage();
    } else if (nTotalCount != 0) {
        m_nTotalCount += nTotalCount;
        ReportPercentage();
    }
    return 0;
}

int16_t KroZProgress::EndProgress()
{
    if (m_nMaskCount > 0)
        return 0;
    if (!m_bStarted)
        return -1;
    Finish();
    return 0;
}

int32_t KroZProgress::Mask()
{
    return m_nMaskCount++;
}

int32_t KroZProgress::Unmask()
{
    return --m_nMaskCount;
}
