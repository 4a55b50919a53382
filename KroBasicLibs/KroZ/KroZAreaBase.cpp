#include "KroZAreaBase.h"

#include <algorithm>
#include <climits>

int KroZAreaBase::CalcPixel(int* pSamples, const int& frac)
{
    m_RealZoom.Init(pSamples, 0);
    return static_cast<int>(std::clamp<int64_t>(m_RealZoom.Evaluate(frac / 8), 0, INT_MAX));
}

int KroZAreaBase::CalcPixel16(int* pSamples, const int& frac) { return CalcPixel(pSamples, frac); }
