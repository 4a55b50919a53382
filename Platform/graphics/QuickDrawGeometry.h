#pragma once
// QuickDraw's rectangle arithmetic on its 16-bit records. The destination may be one of the
// sources.

#include <cstdint>

#include "MacTypes.h"
#include "QuickDrawTypes.h"

struct SDimension16 {
    int16_t width;
    int16_t height;
};

// The smallest rectangle enclosing both; empty sources take part with their edges.
void UnionRect(const Rect* src1, const Rect* src2, Rect* dst);
// The common part; when there is none (no area) the destination is all zeros and the answer
// false. Rectangles that only touch have no common part.
Boolean SectRect(const Rect* src1, const Rect* src2, Rect* dst);
