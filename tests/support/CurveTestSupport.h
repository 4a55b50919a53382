#pragma once
// Helpers shared by the tone-curve tests.

#include <vector>

#include <gtest/gtest.h>

#include "KroZCnvPolyLine.h"

using Points = std::vector<_KROZVECTOR2>;

// A curve through the points; the setting is expected to succeed.
inline KroZCnvPolyLine Curve(const Points& pts, unsigned char bSort = 0)
{
    KroZCnvPolyLine c;
    EXPECT_EQ(c.SetPoint(pts.data(), static_cast<int>(pts.size()), bSort), 0);
    return c;
}

inline Points PointsOf(const KroZCnvPolyLine& c)
{
    return Points(c.GetPoints(), c.GetPoints() + c.GetPointNum());
}
