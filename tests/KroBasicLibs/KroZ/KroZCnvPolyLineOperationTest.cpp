#include "KroZCnvPolyLine.h"

#include "CurveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

void ExpectPoints(const KroZCnvPolyLine& c, const Points& expected)
{
    ASSERT_EQ(c.GetPointNum(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(c.GetPoints()[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(c.GetPoints()[i].y, expected[i].y, 1e-12) << i;
    }
}

// Strictly increasing in x and y.
KroZCnvPolyLine RandomRising(std::mt19937& rng, int n, double x0, double x1)
{
    std::uniform_real_distribution<double> d(0.05, 1.0);
    Points pts;
    double x = x0;
    double y = d(rng) - 0.5;
    std::vector<double> steps(static_cast<size_t>(n - 1));
    for (double& s : steps)
        s = d(rng);
    const double total = std::accumulate(steps.begin(), steps.end(), 0.0);
    pts.push_back({x, y});
    for (double s : steps) {
        x += s * (x1 - x0) / total;
        y += d(rng);
        pts.push_back({x, y});
    }
    return Curve(pts);
}

TEST(KroZCnvPolyLineOperation, ScalingAndShading)
{
    KroZCnvPolyLine c;
    ASSERT_EQ(c.Set(Curve({{0, 0}, {1, 1}}), -1.0, 1.0), 0);
    ExpectPoints(c, {{-1, 1}, {0, 0}});
    ASSERT_EQ(c.Set(Curve({{0, 0}, {1, 1}}), 2.0, 3.0), 0);
    ExpectPoints(c, {{0, 0}, {2, 3}});
    ASSERT_EQ(c.Set(KroZCnvPolyLine(), 2.0, 3.0), 0);
    EXPECT_EQ(c.GetPointNum(), 0);

    const KroZCnvPolyLine gain = Curve({{0, 0.5}, {0.5, 0.8}, {1, 1.25}});
    ASSERT_EQ(c.SetForShading(gain, 1.0), 0);
    ExpectPoints(c, PointsOf(gain));
    ASSERT_EQ(c.SetForShading(gain, 0.0), 0);
    ExpectPoints(c, {{0, 1}, {0.5, 1}, {1, 1}});
    ASSERT_EQ(c.SetForShading(gain, 2.0), 0);
    EXPECT_NEAR(c.GetPoints()[0].y, 1.0 / 3.0, 1e-15);
}

TEST(KroZCnvPolyLineOperation, InverseUndoesTheCurve)
{
    KroZCnvPolyLine inverse;
    ASSERT_EQ(inverse.SetReverse(Curve({{0, 0}, {0.5, 0.25}, {1, 1}})), 0);
    ExpectPoints(inverse, {{0, 0}, {0.25, 0.5}, {1, 1}});
    ASSERT_EQ(inverse.SetReverse(KroZCnvPolyLine()), 0);
    EXPECT_EQ(inverse.GetPointNum(), 0);

    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int round = 0; round < 50; ++round) {
        const KroZCnvPolyLine q = RandomRising(rng, 2 + round % 30, -1.0, 2.0);
        ASSERT_EQ(inverse.SetReverse(q), 0);
        for (int k = 0; k < 100; ++k) {
            const double x = -1.5 + 4.0 * u(rng);
            EXPECT_NEAR(inverse.Convert(q.Convert(x, 0), 0), x, 1e-9);
        }
    }
}

TEST(KroZCnvPolyLineOperation, CompositionAppliesTheArgumentFirst)
{
    const KroZCnvPolyLine twice = Curve({{0, 0}, {1, 2}});
    const KroZCnvPolyLine plusOne = Curve({{0, 1}, {1, 2}});
    EXPECT_NEAR((twice * plusOne).Convert(0.5, 0), 3.0, 1e-12);

    std::mt19937 rng(8);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int round = 0; round < 50; ++round) {
        const KroZCnvPolyLine a = RandomRising(rng, 2 + round % 20, -2.0, 8.0);
        const KroZCnvPolyLine b = RandomRising(rng, 2 + (round * 7) % 20, -1.0, 1.0);
        const KroZCnvPolyLine ab = a * b;
        EXPECT_EQ(ab.GetPointNum(), a.GetPointNum() + b.GetPointNum());
        for (int k = 0; k < 100; ++k) {
            const double x = -1.5 + 3.0 * u(rng);
            EXPECT_NEAR(ab.Convert(x, 0), a.Convert(b.Convert(x, 0), 0), 1e-9);
        }
    }

    const KroZCnvPolyLine empty;
    EXPECT_TRUE((empty * twice) == twice);
    EXPECT_TRUE((twice * empty) == twice);
    EXPECT_EQ((empty * empty).GetPointNum(), 0);
}

TEST(KroZCnvPolyLineOperation, SolvingFindsTheInnerCurve)
{
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const KroZCnvPolyLine p = RandomRising(rng, 12, 0.0, 1.0);
    const KroZCnvPolyLine q = RandomRising(rng, 9, -3.0, 3.0);
    KroZCnvPolyLine x;
    ASSERT_EQ(KroZCnvPolyLine::Solve(&x, p, q), 0);
    for (int k = 0; k < 100; ++k) {
        const double t = u(rng);
        EXPECT_NEAR(q.Convert(x.Convert(t, 0), 0), p.Convert(t, 0), 1e-9);
    }
    KroZCnvPolyLine self;
    ASSERT_EQ(KroZCnvPolyLine::Solve(&self, p, p), 0);
    for (int k = 0; k <= 10; ++k)
        EXPECT_NEAR(self.Convert(0.1 * k, 0), 0.1 * k, 1e-9);
    EXPECT_EQ(KroZCnvPolyLine::Solve(nullptr, p, q), -1);
}

TEST(KroZCnvPolyLineOperation, MergingDistortions)
{
    KroZCnvPolyLine out;
    EXPECT_EQ(KroZCnvPolyLine::MergeDistortion(&out, Curve({{0.5, 0}, {1, 0}}), Curve({{0.5, 0}, {1, 0}})), -1);
    EXPECT_EQ(out.GetPointNum(), 0);
    const KroZCnvPolyLine q = Curve({{0, 0}, {1, 0.2}});
    ASSERT_EQ(KroZCnvPolyLine::MergeDistortion(&out, KroZCnvPolyLine(), q), 0);
    EXPECT_TRUE(out == q);
    EXPECT_EQ(KroZCnvPolyLine::MergeDistortion(nullptr, q, q), -1);

    // Both start at radius 0: the merged curve starts at (0, 0) and holds no 0 / 0.
    const KroZCnvPolyLine p = Curve({{0, 0}, {0.5, 0.05}, {1, 0.1}});
    ASSERT_EQ(KroZCnvPolyLine::MergeDistortion(&out, p, q), 0);
    EXPECT_EQ(out.GetPoints()[0].x, 0.0);
    EXPECT_EQ(out.GetPoints()[0].y, 0.0);
    for (int i = 0; i < out.GetPointNum(); ++i)
        ASSERT_TRUE(std::isfinite(out.GetPoints()[i].y));
    // The absolute curves U (from p) and V (from q) hold (r, r (1 + d)); the merged curve is
    // U(V(r)) / r - 1, V applied first.
    KroZCnvPolyLine u;
    KroZCnvPolyLine v;
    Points up;
    for (const _KROZVECTOR2& s : PointsOf(p))
        up.push_back({s.x, s.x * (1.0 + s.y)});
    Points vp;
    for (const _KROZVECTOR2& s : PointsOf(q))
        vp.push_back({s.x, s.x * (1.0 + s.y)});
    u = Curve(up);
    v = Curve(vp);
    for (int i = 1; i < out.GetPointNum(); ++i) {
        const double r = out.GetPoints()[i].x;
        EXPECT_NEAR(out.GetPoints()[i].y, u.Convert(v.Convert(r, 0), 0) / r - 1.0, 1e-12) << r;
    }
}

TEST(KroZCnvPolyLineOperation, OptimizeKeepsTheFirstTwoAndTheLastThree)
{
    Points line;
    for (int i = 0; i < 100; ++i)
        line.push_back({static_cast<double>(i), 2.0 * i + 1.0});
    KroZCnvPolyLine c = Curve(line);
    ASSERT_EQ(c.Optimize(1e-6), 0);
    ExpectPoints(c, {line[0], line[1], line[97], line[98], line[99]});

    const Points five = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    KroZCnvPolyLine small = Curve(five);
    ASSERT_EQ(small.Optimize(1.0), 0);
    ExpectPoints(small, five);
    KroZCnvPolyLine zeroTolerance = Curve(line);
    ASSERT_EQ(zeroTolerance.Optimize(0.0), 0);
    EXPECT_EQ(zeroTolerance.GetPointNum(), 100);

    std::mt19937 rng(4);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    for (int round = 0; round < 30; ++round) {
        Points pts;
        for (int i = 0; i < 40; ++i)
            pts.push_back({static_cast<double>(i), std::sin(0.2 * i) + 0.01 * d(rng)});
        KroZCnvPolyLine o = Curve(pts);
        ASSERT_EQ(o.Optimize(0.05), 0);
        const Points kept = PointsOf(o);
        ASSERT_GE(kept.size(), 5u);
        EXPECT_EQ(kept[0].x, 0.0);
        EXPECT_EQ(kept[1].x, 1.0);
        EXPECT_EQ(kept[kept.size() - 3].x, 37.0);
        EXPECT_EQ(kept[kept.size() - 2].x, 38.0);
        EXPECT_EQ(kept.back().x, 39.0);
        // Every kept point is one of the originals, in order.
        for (size_t k = 0; k < kept.size(); ++k) {
            const _KROZVECTOR2& src = pts[static_cast<size_t>(kept[k].x)];
            EXPECT_EQ(kept[k].y, src.y);
            if (k > 0) {
                EXPECT_GT(kept[k].x, kept[k - 1].x);
            }
        }
    }
}

TEST(KroZCnvPolyLineOperation, SmoothingAStraightLine)
{
    KroZCnvPolyLine c = Curve({{0, 0}, {0.5, 1}, {1, 2}});
    ASSERT_EQ(c.Smoothing(0.1, 0.01, 1e-6), 0);
    ASSERT_EQ(c.GetPointNum(), 5);
    EXPECT_NEAR(c.GetPoints()[0].x, -0.1, 1e-12);
    EXPECT_NEAR(c.GetPoints()[4].x, 1.1, 0.011);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(c.GetPoints()[i].y, 2.0 * c.GetPoints()[i].x, 1e-9);

    // A corner is rounded: the middle drops below the original peak.
    KroZCnvPolyLine corner = Curve({{0, 0}, {0.5, 1}, {1, 0}});
    ASSERT_EQ(corner.Smoothing(0.2, 0.01, 1e-4), 0);
    EXPECT_LT(corner.Convert(0.5, 0), 0.95);
    EXPECT_NEAR(corner.Convert(0.0, 0), 0.0, 0.05);

    KroZCnvPolyLine bad = Curve({{0, 0}, {1, 1}});
    EXPECT_EQ(bad.Smoothing(0.1, 0.0, 1e-6), -1);
    EXPECT_EQ(bad.Smoothing(0.1, -0.01, 1e-6), -1);
    EXPECT_EQ(bad.Smoothing(0.1, 1e-12, 1e-6), -1) << "absurd sample count";
    EXPECT_EQ(bad.GetPointNum(), 2);
    // A width so negative that no span is left: fewer than two samples, the curve stays.
    EXPECT_EQ(bad.Smoothing(-1e20, 0.01, 1e-6), 0);
    EXPECT_EQ(bad.GetPointNum(), 2);
    KroZCnvPolyLine empty;
    EXPECT_EQ(empty.Smoothing(0.1, 0.01, 1e-6), 0);
}

TEST(KroZCnvPolyLineOperation, DerivedCurvesCarryTheirOrigin)
{
    KroZCnvPolyLine gamma;
    ASSERT_EQ(gamma.MakeGammaCurve(32, 2.2, 0.0, 1.0), 0);
    KroZCnvPolyLine inverse;
    ASSERT_EQ(inverse.SetReverse(gamma), 0);
    KroZCacheManKey expected(gamma.GetMakeKey());
    expected.Append(100u);
    EXPECT_EQ(inverse.GetMakeKey(), expected);

    KroZCnvPolyLine optimized(gamma);
    ASSERT_EQ(optimized.Optimize(1e-3), 0);
    ASSERT_LT(optimized.GetPointNum(), 32);
    KroZCacheManKey optKey(gamma.GetMakeKey());
    optKey.SetFLT64(1e-3);
    optKey.Append(101u);
    EXPECT_EQ(optimized.GetMakeKey(), optKey);

    KroZCnvPolyLine smooth(gamma);
    ASSERT_EQ(smooth.Smoothing(0.05, 0.01, 1e-4), 0);
    KroZCacheManKey smoothKey(gamma.GetMakeKey());
    smoothKey.SetFLT64(0.05);
    smoothKey.SetFLT64(0.01);
    smoothKey.SetFLT64(1e-4);
    smoothKey.Append(102u);
    EXPECT_EQ(smooth.GetMakeKey(), smoothKey);

    EXPECT_EQ((gamma * inverse).GetMakeKey(),
              KroZCnvPolyLine::CalcMixKeyFast(gamma, inverse, KroZCnvPolyLine::OPERATION_MULTIPLY));
    // Scaling is not a cached construction: the result records no origin.
    KroZCnvPolyLine scaled;
    ASSERT_EQ(scaled.Set(gamma, 2.0, 2.0), 0);
    EXPECT_TRUE(scaled.GetMakeKey().IsEmpty());
}

}  // namespace
