#pragma once
// Self-crossing tests of a polygon's outline and coarse outlines with a bounded number of
// vertices around another polygon or a cloud of points. They work through the polygon's public
// vertex operations; the target polygon is changed by one thread at a time.

#include <cstdint>

#include "KroZPolygon2.h"

class KroZPolygon2Rough {
public:
    // Whether the edge from vertex i (or from moved, when given, as if vertex i stood there)
    // crosses a non-adjacent edge; with moved also the edge arriving at it. False for fewer than
    // 4 vertices or i outside them. Ends within 0.01 of a crossing do not count.
    static bool HasCrossPoint(const KroZPolygon2& polygon, int i, const _KROZVECTOR2* pMoved);
    // Whether any edge crosses a non-adjacent edge.
    static bool HasCrossPoint(const KroZPolygon2& polygon);

    // Replaces target by a coarse outline of src with at most maxPoints vertices, sampled on
    // horizontal lines (byY set) or vertical ones; a copy when src is small enough. 0, or -1 with
    // target unchanged.
    static int16_t SetIncludeRough(KroZPolygon2* pTarget, const KroZPolygon2& src, int maxPoints, uint8_t byY);
    // Replaces target by a coarse outline around the points, banded along y (byY set) or x.
    // 0, or -1 with target unchanged.
    static int16_t SetIncludeRough(KroZPolygon2* pTarget, const _KROZVECTOR2* pPoints, int count, int maxPoints,
                                   uint8_t byY);
};
