#pragma once
// Base of the area line filters: the cubic interpolation between the middle two of six samples
// of a row or column, on one KroZRealZoom whose arrays are made by the first call and kept.
//
// One filter object serves one thread.

#include "KroZRealZoom.h"

class KroZAreaBase {
public:
    KroZAreaBase() = default;
    virtual ~KroZAreaBase() = default;

    // The value between s2 and s3 at frac / 1024 of the spacing (0..1023), never negative, not
    // limited above. CalcPixel suits 8-bit samples, CalcPixel16 16-bit ones; both evaluate in
    // 64 bits, where the narrower evaluation would overflow on large steps.
    int CalcPixel(int* pSamples, const int& frac);
    int CalcPixel16(int* pSamples, const int& frac);

    KroZRealZoom m_RealZoom;
};
