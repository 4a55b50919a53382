#include "KroZCnvPolyLineHS.h"

#include "CurveTestSupport.h"
#include "KroZCnvPolyLine.h"
#include "KroZMath.h"
#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The last segment starting at or left of x, 0 below the first (n >= 2).
template <class X>
int Segment(const std::vector<X>& xs, X x)
{
    int i = 0;
    for (int k = 0; k + 1 < static_cast<int>(xs.size()); ++k) {
        if (xs[static_cast<size_t>(k)] <= x)
            i = k;
    }
    return i;
}

TEST(KroZCnvPolyLineHS, DoubleCopyConverts)
{
    KroZCnvPolyLineHS hs;
    ASSERT_EQ(hs.Set(KroZCnvPolyLine()), 0);
    EXPECT_EQ(hs.Convert(0.3), 0.3);
    ASSERT_EQ(hs.Set(Curve({{0, 0}, {1, 2}})), 0);
    EXPECT_EQ(hs.Convert(0.5), 1.0);
    EXPECT_EQ(hs.Convert(2.0), 4.0);
    EXPECT_EQ(hs.Convert(-1.0), -2.0);
    // On a vertical step the upper point starts the next segment. (A step at the very start
    // would be flattened by the curve's start-group rule, so this one stands inside.)
    ASSERT_EQ(hs.Set(Curve({{-1, 0}, {0, 0}, {0, 1}, {1, 1}})), 0);
    EXPECT_EQ(hs.Convert(0.0), 1.0);
    EXPECT_EQ(hs.Convert(-0.5), 0.0);
}

TEST(KroZCnvPolyLineHS, IntegerCopyConverts)
{
    KroZCnvPolyLineHSI hsi;
    ASSERT_EQ(hsi.Set(KroZCnvPolyLine(), 255, 255), 0);
    EXPECT_EQ(hsi.Convert(17), 17);
    ASSERT_EQ(hsi.Set(Curve({{0, 0}, {1, 1}}), 255, 255), 0);
    const KroZCnvPolyLineHSIPoint first = hsi.m_Point.GetBuffer()[0];
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(first.slope, 65536);
    EXPECT_EQ(hsi.Convert(100), 100);
    ASSERT_EQ(hsi.Set(Curve({{0, 0}, {3, 1}}), 1, 1), 0);
    EXPECT_EQ(hsi.m_Point.GetBuffer()[0].slope, 21845);
    EXPECT_EQ(hsi.Convert(3), 0);
    EXPECT_EQ(hsi.Convert(-3), -1);
    // Scaled values saturate to 32 bits; a NaN becomes the smallest value.
    ASSERT_EQ(hsi.Set(Curve({{0, 0}, {1, 1e30}, {2, NAN}}), 1, 1), 0);
    EXPECT_EQ(hsi.m_Point.GetBuffer()[1].y, INT32_MAX);
    EXPECT_EQ(hsi.m_Point.GetBuffer()[0].slope, INT32_MAX);
    EXPECT_EQ(hsi.m_Point.GetBuffer()[1].slope, INT32_MIN);
    hsi.Convert(INT32_MAX);
    hsi.Convert(INT32_MIN);
}

TEST(KroZCnvPolyLineHS, CopiesEqualBruteForceInAnyOrder)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> d(-1.0, 2.0);
    for (int round = 0; round < 100; ++round) {
        const int n = 2 + static_cast<int>(rng() % 30);
        Points pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({(i > 0 && rng() % 4 == 0) ? pts.back().x : d(rng), d(rng)});
        std::sort(pts.begin(), pts.end(), [](const _KROZVECTOR2& a, const _KROZVECTOR2& b) { return a.x < b.x; });
        const KroZCnvPolyLine c = Curve(pts);
        KroZCnvPolyLineHS hs;
        KroZCnvPolyLineHSI hsi;
        ASSERT_EQ(hs.Set(c), 0);
        ASSERT_EQ(hsi.Set(c, 4096, 4096), 0);
        const KroZCnvPolyLineHSPoint* rec = hs.m_Point.GetBuffer();
        const KroZCnvPolyLineHSIPoint* irec = hsi.m_Point.GetBuffer();
        std::vector<double> dx;
        std::vector<int> ix;
        for (int i = 0; i < n; ++i) {
            dx.push_back(rec[i].x);
            ix.push_back(irec[i].x);
        }
        std::vector<double> queries;
        for (int k = 0; k < 300; ++k)
            queries.push_back(-1.5 + 4.0 * (rng() % 100000) / 100000.0);
        for (int order = 0; order < 2; ++order) {
            if (order == 1)
                std::sort(queries.begin(), queries.end());
            for (double x : queries) {
                const int i = Segment(dx, x);
                ASSERT_EQ(hs.Convert(x), (x - rec[i].x) * rec[i].slope + rec[i].y);
                const int xi = static_cast<int>(std::floor(x * 4096));
                const int j = Segment(ix, xi);
                const int64_t product = (static_cast<int64_t>(xi) - irec[j].x) * irec[j].slope;
                ASSERT_EQ(hsi.Convert(xi), irec[j].y + static_cast<int>(product >> 16));
                // Both agree with the curve itself within their precision.
                EXPECT_NEAR(hs.Convert(x), c.Convert(x, 0), 1e-9);
            }
        }
    }
}

TEST(KroZCnvPolyLineHS, FastPower)
{
    EXPECT_NEAR(KroZMath::PowHS(0.25, 0.5), 0.5, 1e-3);
    EXPECT_EQ(KroZMath::PowHS(2.0, 0.5), std::pow(2.0, 0.5));
    EXPECT_EQ(KroZMath::PowHS(0.37, 1.0), 0.37);
    EXPECT_EQ(KroZMath::PowHS(0.37, 1.0 + 1e-11), 0.37);
    EXPECT_EQ(KroZMath::PowHS(1.0, 2.2), 1.0);
    EXPECT_EQ(KroZMath::PowHS(0.0, 2.2), 0.0);
    // Linear interpolation on a grid of 1/511: within the grid's error of the exact power.
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> u(0.05, 1.0);
    for (double y : {0.45, 1 / 2.2, 2.2, 3.0}) {
        for (int k = 0; k < 200; ++k) {
            const double x = u(rng);
            EXPECT_NEAR(KroZMath::PowHS(x, y), std::pow(x, y), 2e-3) << x << " " << y;
        }
    }
}

TEST(KroZCnvPolyLineHS, PowerTablesKeepTheEightLatestExponents)
{
    const double base = 5.125;  // exponents no other test asks for
    for (int k = 0; k < 9; ++k)
        KroZMath::PowHS(0.5, base + k);
    EXPECT_FALSE(KroZMath::HasPowTable(base));
    for (int k = 1; k < 9; ++k)
        EXPECT_TRUE(KroZMath::HasPowTable(base + k)) << k;
    // Asking for the second again is a hit and rebuilds nothing.
    KroZMath::PowHS(0.5, base + 1);
    for (int k = 1; k < 9; ++k)
        EXPECT_TRUE(KroZMath::HasPowTable(base + k)) << k;
    KroZMath::PowHS(0.5, base + 20);
    EXPECT_TRUE(KroZMath::HasPowTable(base + 20));
    EXPECT_TRUE(KroZMath::HasPowTable(base + 1));
}

TEST(KroZCnvPolyLineHS, FastPowerOnManyThreads)
{
    std::atomic<int> bad{0};
    RunTogether(8, [&bad](int t) {
        for (int k = 0; k < 5000; ++k) {
            const double x = 0.05 + 0.95 * ((k * 37 + t * 11) % 1000) / 1000.0;
            const double y = 0.3 + 0.1 * ((k + t) % 12);
            if (std::fabs(KroZMath::PowHS(x, y) - std::pow(x, y)) > 2e-3)
                ++bad;
        }
    });
    EXPECT_EQ(bad.load(), 0);
}

TEST(KroZCnvPolyLineHS, SharedCopyConvertsOnManyThreads)
{
    KroZCnvPolyLine c;
    ASSERT_EQ(c.MakeContrastCurve(256, 1.4, 0.4, 1.0), 0);
    KroZCnvPolyLineHS hs;
    ASSERT_EQ(hs.Set(c), 0);
    std::vector<double> expected;
    for (int k = 0; k < 1000; ++k)
        expected.push_back(hs.Convert(k / 999.0));
    std::atomic<int> bad{0};
    RunTogether(8, [&](int t) {
        for (int k = 0; k < 1000; ++k) {
            const int i = (k * 13 + t * 101) % 1000;
            if (hs.Convert(i / 999.0) != expected[static_cast<size_t>(i)])
                ++bad;
        }
    });
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
