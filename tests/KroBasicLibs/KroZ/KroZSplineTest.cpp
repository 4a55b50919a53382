#include "KroZSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Walk {
    std::vector<KroZVector2> points;
};

Walk WalkAll(const KroZSpline& s)
{
    Walk w;
    KroZVector2 p;
    // Bounded: a walk never needs more points than this in these tests.
    for (bool ok = s.GetFirstPoint(p, nullptr, nullptr); ok && w.points.size() < 100000;
         ok = s.GetNextPoint(p, nullptr, nullptr))
        w.points.push_back(p);
    return w;
}

KroZPolygon2 Polygon(const std::vector<KroZVector2>& pts)
{
    KroZPolygon2 poly;
    for (const auto& p : pts)
        poly.InsBottom(p);
    return poly;
}

std::vector<KroZVector2> RandomPoints(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> d(-10.0, 10.0);
    std::vector<KroZVector2> pts;
    for (int i = 0; i < n; ++i)
        pts.emplace_back(d(rng), d(rng));
    return pts;
}

TEST(KroZSpline, RefusesBadArguments)
{
    const double x[3] = {0, 0.5, 1};
    const double y[3] = {0, 0.5, 1};
    KroZSpline s;
    EXPECT_EQ(s.Init(2, x, y, 0.0, 5), 0);
    struct Case {
        double step;
        int count;
    } refused[] = {{-0.1, 5}, {0.1, -1}, {0.0, 2}, {0.0, 0}, {NAN, 5}};
    for (const Case& c : refused)
        EXPECT_EQ(s.Init(3, x, y, c.step, c.count), 0) << c.step << " " << c.count;
    EXPECT_EQ(s.Init(3, nullptr, y, 0.0, 5), 0);
    const double same[3] = {1, 1, 1};
    EXPECT_EQ(s.Init(3, same, same, 0.0, 5), 0) << "no chord of non-zero length";
    EXPECT_FALSE(s.GetFirstPoint(nullptr, nullptr, nullptr, nullptr));
}

TEST(KroZSpline, CollinearPointsWalkOnTheLine)
{
    const double x[3] = {0, 0.5, 1};
    const double y[3] = {0, 0.5, 1};
    KroZSpline s;
    ASSERT_EQ(s.Init(3, x, y, 0.0, 5), 5);
    const Walk w = WalkAll(s);
    ASSERT_EQ(w.points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(w.points[i].x, 0.25 * static_cast<double>(i), 1e-12);
        EXPECT_NEAR(w.points[i].y, w.points[i].x, 1e-12);
    }
    EXPECT_EQ(s.GetControlPoint(-1), -1.0);
    EXPECT_EQ(s.GetControlPoint(3), -1.0);
    EXPECT_DOUBLE_EQ(s.GetControlPoint(1), 0.5);
}

TEST(KroZSpline, WalksReturnExactlyTheReportedCount)
{
    // Summing a step of 1/10 falls short of 1 by rounding; the walk must not add a point for it.
    const double x[4] = {0, 1, 2, 3};
    const double y[4] = {0, 1, 0, 1};
    for (int count = 3; count <= 300; ++count) {
        KroZSpline open;
        const int n = open.Init(4, x, y, 0.0, count);
        ASSERT_EQ(n, count);
        const Walk w = WalkAll(open);
        ASSERT_EQ(static_cast<int>(w.points.size()), n) << count;
        EXPECT_EQ(w.points.back().x, 3.0);
        KroZSpline closed;
        const int nc = closed.Init2(4, x, y, 0.0, count);
        ASSERT_EQ(nc, count - 1);
        const Walk wc = WalkAll(closed);
        ASSERT_EQ(static_cast<int>(wc.points.size()), nc + 1) << count;
        EXPECT_NEAR(wc.points.back().x, 0.0, 1e-12);
        EXPECT_NEAR(wc.points.back().y, 0.0, 1e-12);
    }
    KroZSpline stepped;
    const int n = stepped.Init(4, x, y, 0.1, 0);
    EXPECT_EQ(static_cast<int>(WalkAll(stepped).points.size()), n);
}

TEST(KroZSpline, PassesThroughItsControlPoints)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        const std::vector<KroZVector2> pts = RandomPoints(rng, 3 + round % 9);
        const KroZPolygon2 poly = Polygon(pts);
        for (bool closed : {false, true}) {
            KroZSpline s;
            ASSERT_GT(closed ? s.Init2(poly, 0.0, 10) : s.Init(poly, 0.0, 10), 0);
            for (int i = 0; i < poly.GetNum(); ++i) {
                KroZVector2 p;
                ASSERT_TRUE(s.SplineFor(s.GetControlPoint(i), p, nullptr, nullptr));
                EXPECT_NEAR(p.x, pts[i].x, 1e-9);
                EXPECT_NEAR(p.y, pts[i].y, 1e-9);
            }
        }
    }
}

// Value and first derivative of a table at s, from the right of the knot when bRight.
double Slope(const KroZSpline& s, const double* u, const double* v, const double* z, double at, bool bRight)
{
    const double h = 1e-7;
    return bRight ? (s.spline(at + h, u, v, z, nullptr) - s.spline(at, u, v, z, nullptr)) / h
                  : (s.spline(at, u, v, z, nullptr) - s.spline(at - h, u, v, z, nullptr)) / h;
}

TEST(KroZSpline, OpenSplineIsSmoothWithNaturalEnds)
{
    std::mt19937 rng(3);
    const std::vector<KroZVector2> pts = RandomPoints(rng, 7);
    KroZSpline s;
    ASSERT_GT(s.Init(Polygon(pts), 0.0, 20), 0);
    EXPECT_EQ(s.m_pZX[0], 0.0);
    EXPECT_EQ(s.m_pZX[6], 0.0);
    for (int i = 1; i < 6; ++i) {
        const double t = s.m_pT[i];
        double left = 0.0;
        s.spline(t, s.m_pT, s.m_pX, s.m_pZX, &left);
        EXPECT_NEAR(left, Slope(s, s.m_pT, s.m_pX, s.m_pZX, t, true), 1e-3 * (1 + std::fabs(left))) << i;
    }
}

TEST(KroZSpline, ClosedSplineIsPeriodic)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        const std::vector<KroZVector2> pts = RandomPoints(rng, 3 + round % 6);
        KroZSpline s;
        ASSERT_GT(s.Init2(Polygon(pts), 0.0, 16), 0);
        KroZVector2 start;
        KroZVector2 end;
        ASSERT_TRUE(s.SplineFor(0.0, start, nullptr, nullptr));
        ASSERT_TRUE(s.SplineFor(1.0, end, nullptr, nullptr));
        EXPECT_NEAR(start.x, end.x, 1e-9);
        EXPECT_NEAR(start.y, end.y, 1e-9);
        // The tangent leaving the first point equals the one arriving at it.
        const int n = s.m_nPointNum;
        const double h = 1e-7;
        const double out = (s.spline3(h, s.m_pT, s.m_pX, s.m_pZX, nullptr) - start.x) / h;
        const double in = (end.x - s.spline3(1.0 - h, s.m_pT, s.m_pX, s.m_pZX, nullptr)) / h;
        EXPECT_NEAR(out, in, 1e-3 * (1 + std::fabs(out))) << n;
        // One period later the curve repeats.
        EXPECT_NEAR(s.spline3(0.3, s.m_pT, s.m_pY, s.m_pZY, nullptr), s.spline3(1.3, s.m_pT, s.m_pY, s.m_pZY, nullptr),
                    1e-9);
    }
}

TEST(KroZSpline, SquareWalkEndsAtTheFirstCorner)
{
    const KroZPolygon2 square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    KroZSpline s;
    const int n = s.Init2(square, 0.0, 9);
    ASSERT_EQ(n, 8);
    const Walk w = WalkAll(s);
    ASSERT_EQ(w.points.size(), 9u);
    EXPECT_NEAR(w.points.front().x, 0.0, 1e-12);
    EXPECT_NEAR(w.points.back().x, 0.0, 1e-9);
    EXPECT_NEAR(w.points.back().y, 0.0, 1e-9);
    EXPECT_FALSE(s.SplineFor(1.5, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(s.SplineFor(-0.1, nullptr, nullptr, nullptr, nullptr));
    double x = -1;
    double y = -1;
    ASSERT_TRUE(s.SplineFor(0.0, &x, &y, nullptr, nullptr));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

TEST(KroZSpline, RepeatedPointsGiveFiniteTables)
{
    // Zero-length chords, also at the start and closing the loop, must not divide by zero.
    const std::vector<std::vector<KroZVector2>> shapes = {
        {{0, 0}, {0, 0}, {1, 2}, {2, 1}, {3, 3}},
        {{0, 0}, {1, 2}, {1, 2}, {2, 1}, {3, 3}, {3, 3}},
        {{0, 0}, {4, 0}, {4, 4}, {4, 4}, {0, 4}, {0, 0}},
    };
    for (const auto& pts : shapes) {
        for (bool closed : {false, true}) {
            KroZSpline s;
            const KroZPolygon2 poly = Polygon(pts);
            ASSERT_GT(closed ? s.Init2(poly, 0.0, 50) : s.Init(poly, 0.0, 50), 0);
            for (int i = 0; i <= s.m_nPointNum; ++i) {
                ASSERT_TRUE(std::isfinite(s.m_pZX[i]) && std::isfinite(s.m_pZY[i])) << i;
            }
            for (const KroZVector2& p : WalkAll(s).points)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            for (int i = 0; i < poly.GetNum(); ++i) {
                KroZVector2 p;
                ASSERT_TRUE(s.SplineFor(s.GetControlPoint(i), p, nullptr, nullptr));
                EXPECT_NEAR(p.x, pts[i].x, 1e-9);
                EXPECT_NEAR(p.y, pts[i].y, 1e-9);
            }
        }
    }
}

TEST(KroZSpline, OddControlPointsAreRefusedOrGiveFiniteCurves)
{
    std::mt19937 rng(17);
    const double odd[] = {0.0, 1.0, -1.0, 1e300, -1e300, NAN, INFINITY, 1e-300};
    for (int round = 0; round < 300; ++round) {
        const int n = 3 + static_cast<int>(rng() % 6);
        std::vector<double> x(static_cast<size_t>(n));
        std::vector<double> y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = odd[rng() % 8];
            y[static_cast<size_t>(i)] = odd[rng() % 8];
        }
        for (bool closed : {false, true}) {
            KroZSpline s;
            const int count = closed ? s.Init2(n, x.data(), y.data(), 0.0, 7) : s.Init(n, x.data(), y.data(), 0.0, 7);
            if (count == 0)
                continue;
            double px = 0;
            double py = 0;
            for (double t = 0.0; t <= 1.0; t += 0.125)
                s.SplineFor(t, &px, &py, nullptr, nullptr);
            s.SplineFor(0.5, &py, nullptr, nullptr, nullptr, nullptr);
            s.GetValidRectW();
            EXPECT_EQ(static_cast<int>(WalkAll(s).points.size()), closed ? count + 1 : count);
        }
    }
}

TEST(KroZSpline, FindsYForX)
{
    const double x[5] = {0, 0.2, 0.5, 0.7, 1.0};
    const double y[5] = {0, 0.3, 0.55, 0.8, 1.0};
    KroZSpline s;
    ASSERT_GT(s.Init(5, x, y, 0.01, 0), 0);
    for (int i = 0; i < 5; ++i) {
        double out = -1;
        ASSERT_TRUE(s.SplineFor(x[i], &out, nullptr, nullptr, nullptr, nullptr));
        EXPECT_NEAR(out, y[i], 1e-12);
    }
    for (double at = 0.013; at < 1.0; at += 0.0731) {
        double out = -1;
        double dxdt = 0;
        ASSERT_TRUE(s.SplineFor(at, &out, &dxdt, nullptr, nullptr, nullptr));
        // The parameter found reproduces the x asked for.
        double px = 0;
        double py = 0;
        bool found = false;
        for (double t = 0; t <= 1.0 && !found; t += 1e-5) {
            s.SplineFor(t, &px, &py, nullptr, nullptr);
            found = std::fabs(px - at) < 1e-4;
        }
        ASSERT_TRUE(found);
        EXPECT_NEAR(out, py, 1e-3);
        EXPECT_GT(dxdt, 0.0);
    }
    KroZVector2 lower;
    KroZVector2 upper;
    EXPECT_FALSE(s.SplineFor(-0.5, nullptr, nullptr, nullptr, &lower, &upper));
    EXPECT_EQ(lower.x, 0.0);
    EXPECT_GT(upper.x, 0.0);
    EXPECT_FALSE(s.SplineFor(1.5, nullptr, nullptr, nullptr, &lower, &upper));
    EXPECT_EQ(upper.x, 1.0);
    EXPECT_LT(lower.x, 1.0);
}

TEST(KroZSpline, BoundingRectangleHoldsTheCurve)
{
    std::mt19937 rng(5);
    for (bool closed : {false, true}) {
        const std::vector<KroZVector2> pts = RandomPoints(rng, 6);
        KroZSpline s;
        ASSERT_GT(closed ? s.Init2(Polygon(pts), 0.0, 2000) : s.Init(Polygon(pts), 0.0, 2000), 0);
        const KroZRectW r = s.GetValidRectW();
        double minX = 1e300;
        double maxX = -1e300;
        for (const KroZVector2& p : WalkAll(s).points) {
            EXPECT_GE(p.x, r.left - 1e-9);
            EXPECT_LE(p.x, r.right + 1e-9);
            EXPECT_GE(p.y, r.top - 1e-9);
            EXPECT_LE(p.y, r.bottom + 1e-9);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        // Tight: the extremes are on the curve, so a fine walk comes close to them.
        EXPECT_NEAR(minX, r.left, 1e-3 * (r.right - r.left));
        EXPECT_NEAR(maxX, r.right, 1e-3 * (r.right - r.left));
    }
}

TEST(KroZSpline, ReinitialisingReplacesTheTables)
{
    const double x1[4] = {0, 1, 2, 3};
    const double y1[4] = {0, 1, 0, 1};
    const double x2[3] = {0, 5, 10};
    const double y2[3] = {0, 5, 10};
    KroZSpline s;
    ASSERT_GT(s.Init(4, x1, y1, 0.0, 10), 0);
    ASSERT_GT(s.Init(3, x2, y2, 0.0, 3), 0);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(s.SplineFor(0.5, &x, &y, nullptr, nullptr));
    EXPECT_NEAR(x, 5.0, 1e-12);
    EXPECT_NEAR(y, 5.0, 1e-12);
    s.Delete();
    EXPECT_EQ(s.m_nPointNum, 0);
    EXPECT_EQ(s.GetControlPoint(0), -1.0);
}

}  // namespace
