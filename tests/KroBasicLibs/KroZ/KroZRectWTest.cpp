#include "KroZRectW.h"

#include "KroZPolygon2.h"
#include "NumericsMemorySession.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

void ExpectRect(const _KROZRECTW& r, double l, double t, double rr, double b, double tol = 0)
{
    EXPECT_NEAR(r.left, l, tol);
    EXPECT_NEAR(r.top, t, tol);
    EXPECT_NEAR(r.right, rr, tol);
    EXPECT_NEAR(r.bottom, b, tol);
}

void ExpectRect(const KroZRect& r, int l, int t, int rr, int b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

TEST(KroZRectW, IntegerConversionsRoundOutwardAndInward)
{
    ExpectRect(KroZRectW::CalcKroZRectInclude({0.5, 0.5, 9.5, 9.5}), 0, 0, 10, 10);
    ExpectRect(KroZRectW::CalcKroZRectInside({0.5, 0.5, 9.5, 9.5}), 1, 1, 9, 9);
    const KroZRectW nearInteger(1.99999999999999, 0, 3.00000000000001, 1);
    ExpectRect(nearInteger.GetKroZRectInclude(), 2, 0, 3, 1);
    ExpectRect(nearInteger.GetKroZRectInside(), 2, 0, 3, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ExpectRect(KroZRectW::CalcKroZRectInclude({-1e12, nan, 1e12, 5}), INT_MIN, INT_MIN, INT_MAX, 5);
    KroZRectW z(1, 2, 3, 4);
    z.ZoomRect(2, 10);
    ExpectRect(z, 2, 20, 6, 40);
}

TEST(KroZRectW, BoundingRectangle)
{
    const _KROZVECTOR2 same[2] = {{3, 3}, {3, 3}};
    KroZRectW r(7, 7, 7, 7);
    EXPECT_EQ(KroZRectW::CalcIncludeRect(&r, same, 2), -1);
    ExpectRect(r, 7, 7, 7, 7);
    const _KROZVECTOR2 two[2] = {{10, 0}, {0, 5}};
    EXPECT_EQ(KroZRectW::CalcIncludeRect(&r, two, 2), 0);
    ExpectRect(r, 0, 0, 10, 5);
    EXPECT_EQ(KroZRectW::CalcIncludeRect(&r, two, 1), -1);
    const _KROZVECTOR2 flat[3] = {{0, 0}, {5, 5e-11}, {9, 0}};
    EXPECT_EQ(KroZRectW::CalcIncludeRect(&r, flat, 3), -1);
}

TEST(KroZRectW, InsideRectCutsOnTheSideKeepingMostArea)
{
    const _KROZRECTW start{0, 0, 10, 10};
    const _KROZVECTOR2 pts[2] = {{5, 2}, {10, 10}};
    KroZRectW r;
    EXPECT_EQ(KroZRectW::CalcInsideRect(&r, pts, 2, &start), 0);
    ExpectRect(r, 0, 2, 10, 10);
    const _KROZVECTOR2 leftEdge[2] = {{0, 5}, {20, 20}};
    EXPECT_EQ(KroZRectW::CalcInsideRect(&r, leftEdge, 2, &start), 0);
    ExpectRect(r, 0, 0, 10, 10);
    KroZRectW untouched(1, 1, 1, 1);
    EXPECT_EQ(KroZRectW::CalcInsideRect(&untouched, pts, 1, &start), -1);
    ExpectRect(untouched, 1, 1, 1, 1);
    // Each cut is one of keep above, below, left, right, tested in that order.
    struct Case { _KROZVECTOR2 p; _KROZRECTW expected; };
    const Case cases[] = {
        {{5, 8}, {0, 0, 10, 8}}, {{8, 5}, {0, 0, 8, 10}}, {{2, 5}, {2, 0, 10, 10}}, {{5, 5}, {0, 0, 10, 5}},
    };
    for (const Case& c : cases) {
        const _KROZVECTOR2 one[2] = {c.p, {-1, -1}};
        EXPECT_EQ(KroZRectW::CalcInsideRect(&r, one, 2, &start), 0);
        ExpectRect(r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    }
}

TEST(KroZRectW, InsideRect2OfASquareIsTheSquare)
{
    const _KROZVECTOR2 square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    KroZRectW r;
    ASSERT_EQ(KroZRectW::CalcInsideRect2(&r, square, 4, 1.0), 0);
    ExpectRect(r, 0, 0, 100, 100, 1e-9);
    const _KROZVECTOR2 closed[5] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    ASSERT_EQ(KroZRectW::CalcInsideRect2(&r, closed, 5, 1.0), 0);
    ExpectRect(r, 0, 0, 100, 100, 1e-9);
    EXPECT_EQ(KroZRectW::CalcInsideRect2(&r, square, 1, 1.0), -1);
}

// A barrel-distorted outline: the image border bulging outward, densely sampled.
std::vector<_KROZVECTOR2> BarrelOutline(double w, double h, double k, int perSide)
{
    std::vector<_KROZVECTOR2> pts;
    const auto bend = [&](double x, double y) {
        const double nx = x / (w / 2), ny = y / (h / 2);
        const double f = 1 + k * (nx * nx + ny * ny);
        return _KROZVECTOR2{w / 2 + x * f, h / 2 + y * f};
    };
    for (int i = 0; i < perSide; ++i)
        pts.push_back(bend(-w / 2 + w * i / perSide, -h / 2));
    for (int i = 0; i < perSide; ++i)
        pts.push_back(bend(w / 2, -h / 2 + h * i / perSide));
    for (int i = 0; i < perSide; ++i)
        pts.push_back(bend(w / 2 - w * i / perSide, h / 2));
    for (int i = 0; i < perSide; ++i)
        pts.push_back(bend(-w / 2, h / 2 - h * i / perSide));
    return pts;
}

TEST(KroZRectW, InsideRect2LiesInsideItsOutline)
{
    for (double k : {-0.08, -0.02, 0.03}) {
        const std::vector<_KROZVECTOR2> pts = BarrelOutline(300, 200, k, 60);
        KroZPolygon2 outline;
        for (const auto& p : pts)
            outline.InsBottom(p);
        KroZRectW r;
        ASSERT_EQ(KroZRectW::CalcInsideRect2(&r, pts.data(), static_cast<int>(pts.size()), 1.5), 0) << k;
        EXPECT_GT(r.Width(), 100) << k;
        // Corners and edge midpoints, pulled in by a hair so that points on the outline count.
        const double e = 1e-6;
        for (double fx : {0.0, 0.5, 1.0})
            for (double fy : {0.0, 0.5, 1.0}) {
                const _KROZVECTOR2 p{r.left + e + (r.Width() - 2 * e) * fx, r.top + e + (r.Height() - 2 * e) * fy};
                EXPECT_TRUE(outline.PtInRegion(p)) << k << ": " << p.x << "," << p.y;
            }
        // The ratio holds up to the final vertex-free cut.
        EXPECT_NEAR(r.Width() / r.Height(), 1.5, 0.1) << k;
    }
}

TEST(KroZRectW, RecordIsFourDoubles)
{
    NumericsMemorySession s;
    ASSERT_EQ(KroZRectW(1, 2, 3, 4).WriteTo(&s), 0);
    EXPECT_EQ(s.bytes.size(), 32u);
    s.pos = 0;
    KroZRectW back;
    ASSERT_EQ(back.ReadFrom(&s), 0);
    ExpectRect(back, 1, 2, 3, 4);
}

} // namespace
