#pragma once
// The platform's tiled image: the engine image with its valid rectangle in the platform's
// rectangle class.

#include "CRect.h"
#include "KroZTccb.h"

class KroYTccb : public KroZTccb {
public:
    KroYTccb(KroZTccbSection* pSection, int nTag, const char* pName);
    ~KroYTccb() override;

    using KroZTccb::GetValidRect;
    // An empty valid rectangle reads as all zero; pRect, when given, gets the same four edges.
    _KROZRECT GetValidRect(CRect* pRect) const;
};
