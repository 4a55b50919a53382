#include "KroZLine2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

KroZLine2D Line(double x0, double y0, double x1, double y1, int32_t type = KroZLine2D::kSegment)
{
    KroZLine2D l;
    l.SetPoints({x0, y0}, {x1, y1}, type);
    return l;
}

TEST(KroZLine2D, SegmentDistancesFeetAndOvershoots)
{
    struct Case {
        KroZLine2D line;
        KroZVector2 p;
        double distance;
        KroZVector2 foot;
        double overshoot;
    };
    const Case cases[] = {
        // Beside a horizontal segment, beyond its right end.
        {Line(0, 0, 10, 0), {13, 4}, 5, {10, 0}, 3},
        {Line(0, 0, 10, 0), {4, -2}, 2, {4, 0}, 0},
        // The foot falls exactly on an end: it still projects.
        {Line(0, 0, 10, 0), {10, 7}, 7, {10, 0}, 0},
        // Vertical segments measure |px - x0| beside them.
        {Line(3, 0, 3, 10), {7, 5}, 4, {3, 5}, 0},
        {Line(3, 10, 3, 0), {3, -4}, 4, {3, 0}, 4},
        // A diagonal segment, before its start.
        {Line(0, 0, 10, 10), {-3, -1}, std::sqrt(10.0), {0, 0}, std::sqrt(8.0)},
        {Line(0, 0, 10, 10), {0, 10}, std::sqrt(50.0), {5, 5}, 0},
    };
    for (const Case& c : cases) {
        KroZVector2 foot(-1, -1);
        double overshoot = -1;
        EXPECT_NEAR(c.line.CalcDistance(c.p, &foot, &overshoot), c.distance, 1e-12) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(foot.x, c.foot.x, 1e-12);
        EXPECT_NEAR(foot.y, c.foot.y, 1e-12);
        EXPECT_NEAR(overshoot, c.overshoot, 1e-12);
    }
}

TEST(KroZLine2D, InfiniteLinesOtherTypesAndCoincidingPoints)
{
    KroZVector2 foot;
    double overshoot = -1;
    EXPECT_NEAR(Line(0, 0, 10, 0, KroZLine2D::kLine).CalcDistance({25, 3}, &foot, &overshoot), 3, 1e-12);
    EXPECT_EQ(foot.x, 25);
    EXPECT_EQ(overshoot, 0);
    EXPECT_EQ(Line(0, 0, 10, 0, 1).CalcDistance({5, 3}, &foot), 2147483647.0);
    EXPECT_EQ(foot.x, 0);
    const KroZLine2D point = Line(2, 2, 2, 2);
    EXPECT_NEAR(point.CalcDistance({5, 6}, &foot, &overshoot), 5, 1e-12);
    EXPECT_EQ(foot.x, 2);
    EXPECT_EQ(overshoot, 4);
    // The caches fill on first use and stay.
    const KroZLine2D diagonal = Line(0, 0, 4, 2);
    diagonal.CalcDistance({1, 1});
    EXPECT_NEAR(diagonal.m_dNorm, std::sqrt(1.25), 1e-15);
    EXPECT_EQ(diagonal.m_dPerpA, -2);
}

} // namespace
