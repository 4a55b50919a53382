#pragma once
// Flattened copies of a conversion curve for per-pixel code: per segment the start point and the
// slope, so that a conversion is one short search and one multiply-add. KroZCnvPolyLineHS holds
// doubles; KroZCnvPolyLineHSI holds integers with a 16.16 fixed-point slope for integer pixel
// code. A copy reflects its curve as it was at Set.
//
// Conversions are const and may run on several threads at once: the segment hint they move is a
// relaxed atomic, and any value of it is only a starting guess.
//
// KroZMath::PowHS answers x^y for x in [0, 1] from up to eight such tables, one per recently
// used exponent.

#include "KroZBuffer.h"
#include "KroZStatus.h"

#include <atomic>
#include <cstdint>

class KroZCnvPolyLine;

struct KroZCnvPolyLineHSPoint {
    double x;
    double y;
    double slope;
};

struct KroZCnvPolyLineHSIPoint {
    int32_t x;
    int32_t y;
    int32_t slope;  // 1/65536 of y per unit of x
};

class KroZCnvPolyLineHS {
public:
    KroZCnvPolyLineHS() = default;
    KroZCnvPolyLineHS(const KroZCnvPolyLineHS&) = delete;
    KroZCnvPolyLineHS& operator=(const KroZCnvPolyLineHS&) = delete;

    // 0, or -1 (empty copy) when the records cannot be allocated. A curve of fewer than 2 points
    // gives an empty copy, which converts x to x.
    KROZSTATUS Set(const KroZCnvPolyLine& curve);
    // Value at x; the end segments extrapolate, a vertical step gives its first point's y.
    double Convert(const double& x) const;

    int32_t m_nPointNum = 0;
    KroZBuffer<KroZCnvPolyLineHSPoint> m_Point;  // records 0 .. n-2 are the segments
    mutable std::atomic<int32_t> m_nLastSeg{-1};
};

class KroZCnvPolyLineHSI {
public:
    KroZCnvPolyLineHSI() = default;
    KroZCnvPolyLineHSI(const KroZCnvPolyLineHSI&) = delete;
    KroZCnvPolyLineHSI& operator=(const KroZCnvPolyLineHSI&) = delete;

    // Records of the curve scaled by xScale and yScale, each value rounded and saturated to
    // 32 bits; the slope is taken from the scaled values before they are rounded.
    KROZSTATUS Set(const KroZCnvPolyLine& curve, double xScale, double yScale);
    // y + ((x - x0) * slope >> 16), the product in 64 bits, the sum wrapping in 32.
    int Convert(int x) const;

    int32_t m_nPointNum = 0;
    KroZBuffer<KroZCnvPolyLineHSIPoint> m_Point;
    mutable std::atomic<int32_t> m_nLastSeg{-1};
};
