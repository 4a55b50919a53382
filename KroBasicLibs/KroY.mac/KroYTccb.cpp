#include "KroYTccb.h"

KroYTccb::KroYTccb(KroZTccbSection* pSection, int nTag, const char* pName) : KroZTccb(pSection, nTag, pName) {}

KroYTccb::~KroYTccb() = default;

_KROZRECT KroYTccb::GetValidRect(CRect* pRect) const
{
    _KROZRECT r = GetValidRect();
    if (r.right < r.left || r.bottom < r.top)
        r = {0, 0, 0, 0};
    if (pRect != nullptr)
        *pRect = CRect(r.left, r.top, r.right, r.bottom);
    return r;
}
