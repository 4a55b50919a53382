#pragma once
// A straight line through two points that answers the distance of a point from it, the foot of
// the perpendicular and how far that foot lies beyond the line's ends; anti-aliased line drawing
// asks it once per pixel near the line.

#include "KroZVector2.h"

#include <cstdint>

class KroZLine2D {
public:
    enum : int32_t {
        kSegment = 0,   // between the two points
        kLine = 2,      // infinite line through them
    };

    // Stores the points and the type and derives y = a x + b (a = b = 0 for a vertical line).
    void SetPoints(const _KROZVECTOR2& start, const _KROZVECTOR2& end, int32_t type = kSegment);

    // Distance from p to the segment or line. foot receives the perpendicular foot, or the nearer
    // end when p does not project onto a segment; overshoot how far along the line that end lies
    // from the perpendicular foot. Fills the two caches on first use.
    double CalcDistance(const KroZVector2& p, KroZVector2* foot = nullptr, double* overshoot = nullptr) const;

    KroZVector2 m_Start;
    KroZVector2 m_End;
    int32_t m_nType = kSegment;
    double m_dA = 0.0;
    double m_dB = 0.0;
    mutable double m_dNorm = 0.0;    // sqrt(a^2 + 1), 0 until computed
    mutable double m_dPerpA = 0.0;   // -1 / a, 0 until computed and for a = 0
};
