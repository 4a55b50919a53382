#include "KroZAffin.h"

#include "KroZMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The fixed-point reverse mapping as a per-pixel caller evaluates it, in 16.16 source units.
_KROZVECTOR2 IntegerRconvert(const KroZAffin& a, int dx, int dy)
{
    const int32_t* c = a.m_nIntCoef;
    const int64_t q = int64_t(c[2]) * dx + int64_t(c[5]) * dy + static_cast<int32_t>(a.m_llIntConst[2] & 0xFFFFFFFF);
    EXPECT_LT(std::llabs(q), int64_t(1) << 31);
    const int64_t nx = (int64_t(c[0]) * dx + int64_t(c[3]) * dy) * 65536 + a.m_llIntConst[0];
    const int64_t ny = (int64_t(c[1]) * dx + int64_t(c[4]) * dy) * 65536 + a.m_llIntConst[1];
    return {double(nx / q), double(ny / q)};
}

void ExpectNear(const _KROZVECTOR2& a, const _KROZVECTOR2& b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(KroZAffin, NewObjectIsTheIdentity)
{
    const KroZAffin a;
    ExpectNear(a.Convert({3.5, -7}), {3.5, -7}, 0);
    ExpectNear(a.Rconvert({3.5, -7}), {3.5, -7}, 0);
    const int32_t coef[6] = {2097152000, 0, 0, 0, 2097152000, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.m_nIntCoef[i], coef[i]);
    EXPECT_EQ(a.m_llIntConst[0], 0);
    EXPECT_EQ(a.m_llIntConst[1], 0);
    EXPECT_EQ(a.m_llIntConst[2], int64_t(32000) << 16);
    ExpectNear(IntegerRconvert(a, 100, -300), {100 * 65536.0, -300 * 65536.0}, 0);

    KroZAffin z;
    EXPECT_EQ(z.SetZoom(2), 0);
    ExpectNear(z.Convert({3, 4}), {3, 4}, 0);
    ExpectNear(IntegerRconvert(z, 10, -6), {10 * 32768.0, -6 * 32768.0}, 0);
}

TEST(KroZAffin, FourPointMapsHitTheirCorners)
{
    const KroZVector2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    KroZAffin same;
    ASSERT_EQ(same.SetMapping(square, square), 0);
    EXPECT_EQ(same.m_bConvert, 0);

    struct Case { KroZVector2 src[4], dst[4]; bool projective; };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {4, 0}, {3, 2}, {1, 2}}, true},
        {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {{10, 20}, {210, 20}, {210, 120}, {10, 120}}, false},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, false},
        {{{-3, 2}, {7, 1}, {9, 8}, {-1, 6}}, {{100, 100}, {400, 120}, {380, 390}, {90, 350}}, true},
    };
    for (const Case& c : cases) {
        KroZAffin a;
        ASSERT_EQ(a.SetMapping(c.src, c.dst), 0);
        EXPECT_EQ(a.m_bConvert, 1);
        for (int i = 0; i < 4; ++i) {
            ExpectNear(a.Convert(c.src[i]), c.dst[i], 1e-9);
            ExpectNear(a.Rconvert(c.dst[i]), c.src[i], 1e-9);
        }
        const double column2 = std::fabs(a.m_Matrix.v[0].v[2]) + std::fabs(a.m_Matrix.v[1].v[2]);
        EXPECT_EQ(column2 > 1e-12, c.projective);
        ExpectNear(a.Rconvert(a.Convert({0.3, 0.6})), {0.3, 0.6}, 1e-9);
    }
}

TEST(KroZAffin, DegeneratePointsAreRefused)
{
    const KroZVector2 good[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const KroZVector2 line[4] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}};
    const KroZVector2 fourthOnLine[4] = {{0, 0}, {2, 0}, {0, 2}, {1, 0}};
    KroZAffin a;
    EXPECT_EQ(a.SetMapping(line, good), KROZ_ERR_SINGULAR);
    EXPECT_EQ(a.SetMapping(good, line), KROZ_ERR_SINGULAR);
    EXPECT_EQ(a.SetMapping(fourthOnLine, good), KROZ_ERR_SINGULAR);
    EXPECT_EQ(a.m_bConvert, 0);
    ExpectNear(a.Convert({5, 6}), {5, 6}, 0);
}

TEST(KroZAffin, IntegerFormAgreesWithTheDoublePath)
{
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> jitter(-40, 40);
    for (int round = 0; round < 40; ++round) {
        const KroZVector2 src[4] = {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}};
        KroZVector2 dst[4];
        for (int i = 0; i < 4; ++i)
            dst[i] = src[i] + KroZVector2(jitter(rng), jitter(rng));
        KroZAffin a;
        ASSERT_EQ(a.SetMapping(src, dst), 0);
        a.SetZoom(round % 2 ? 0.5 : 1.25);
        // Wherever a destination pixel falls near the source picture, the fixed-point result stays
        // within 1/64 of a source pixel of the exact one, plus the relative rounding of the
        // divisor's constant, which is held in whole units of 1/s.
        const double relative = 1.0 / double(a.m_llIntConst[2] >> 16);
        for (int dy = -1500; dy <= 2300; dy += 97)
            for (int dx = -1500; dx <= 2500; dx += 89) {
                const _KROZVECTOR2 exact = a.Rconvert({double(dx), double(dy)});
                if (std::fabs(exact.x - 500) > 1500 || std::fabs(exact.y - 400) > 1200)
                    continue;
                const _KROZVECTOR2 fixed = IntegerRconvert(a, dx, dy);
                EXPECT_NEAR(fixed.x, exact.x * 65536.0, 1024 + relative * std::fabs(exact.x * 65536.0)) << dx << "," << dy;
                EXPECT_NEAR(fixed.y, exact.y * 65536.0, 1024 + relative * std::fabs(exact.y * 65536.0)) << dx << "," << dy;
            }
    }
}

TEST(KroZAffin, BoxFormAndConvexity)
{
    const KroZVector2 box[4] = {{10, 10}, {110, 20}, {100, 90}, {0, 80}};
    EXPECT_TRUE(KroZAffin::IsValidBox(box));
    const KroZVector2 bow[4] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_FALSE(KroZAffin::IsValidBox(bow));
    const KroZVector2 flat[4] = {{0, 0}, {10, 0}, {20, 0}, {0, 10}};
    EXPECT_FALSE(KroZAffin::IsValidBox(flat));

    KroZAffin a;
    ASSERT_EQ(a.SetMapping(box), 0);
    // The corners land on an axis-aligned rectangle.
    const _KROZVECTOR2 q0 = a.Convert(box[0]), q1 = a.Convert(box[1]), q2 = a.Convert(box[2]), q3 = a.Convert(box[3]);
    EXPECT_NEAR(q0.y, q1.y, 1e-9);
    EXPECT_NEAR(q1.x, q2.x, 1e-9);
    EXPECT_NEAR(q2.y, q3.y, 1e-9);
    EXPECT_NEAR(q3.x, q0.x, 1e-9);
    const KroZVector2 degenerate[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(a.SetMapping(degenerate), KROZ_ERR_SINGULAR);

    KroZAffin unit;
    const KroZVector3 n = unit.GetHosenVector(1);
    EXPECT_NEAR(n.v[2], -1, 1e-15);
}

} // namespace
