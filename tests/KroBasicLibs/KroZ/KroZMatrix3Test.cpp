#include "KroZMatrix3.h"
#include "KroZMatrix4.h"

#include "KroZMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

KroZMatrix3 FromRows(const double (&rows)[3][3])
{
    KroZMatrix3 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.At(r, c) = rows[r][c];
    return m;
}

void ExpectNear(const KroZMatrix3& a, const KroZMatrix3& b, double tol)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(a.At(r, c), b.At(r, c), tol) << r << "," << c;
}

TEST(KroZMatrix3, ProductFollowsTheColumnConvention)
{
    const KroZMatrix3 a = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
    const KroZMatrix3 b = FromRows({{0, 1, 0}, {1, 0, 0}, {0, 0, 2}});
    // Right-multiplying by b swaps the first two columns and doubles the third.
    ExpectNear(a * b, FromRows({{2, 1, 6}, {5, 4, 12}, {8, 7, 20}}), 0);
    // Element (0, 1) is component 0 of stored vector 1.
    EXPECT_EQ(a.v[1].v[0], 2);
    const KroZVector3 y = a * KroZVector3(1, 0, 0);
    EXPECT_EQ(y.v[1], 4);
}

TEST(KroZMatrix3, Inverse)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int i = 0; i < 50; ++i) {
        KroZMatrix3 a;
        for (auto& col : a.v)
            for (double& e : col.v)
                e = u(rng);
        KroZMatrix3 inv;
        ASSERT_EQ(a.Rev(&inv), 0);
        ExpectNear(a * inv, KroZMatrix3::m_unit, 1e-9);
    }
    KroZMatrix3 out = FromRows({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    EXPECT_EQ(KroZMatrix3::m_zero.Rev(&out), KROZ_ERR_SINGULAR);
    EXPECT_EQ(out.At(1, 1), 9);
    const KroZMatrix3 tiny = FromRows({{1e-100, 0, 0}, {0, 1e-100, 0}, {0, 0, 1e-100}});
    EXPECT_EQ(tiny.Rev(&out), 0);
    EXPECT_EQ(tiny.RevAllowance(&out), KROZ_ERR_SINGULAR);
}

TEST(KroZMatrix3, SaturationKeepsTheMean)
{
    KroZMatrix3 m;
    m.MakeUpSaturation(1);
    ExpectNear(m, KroZMatrix3::m_unit, 1e-15);
    KroZMatrix3 zero, negative;
    zero.MakeUpSaturation(0);
    negative.MakeUpSaturation(-0.5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(zero.At(r, c), 1.0 / 3, 1e-15);
            EXPECT_EQ(negative.At(r, c), zero.At(r, c));
        }
    m.MakeUpSaturation(2);
    const KroZVector3 out = m * KroZVector3(3, 6, 9);
    EXPECT_NEAR(out.v[0] + out.v[1] + out.v[2], 18, 1e-12);
    EXPECT_NEAR(out.v[0], 0, 1e-12);
}

TEST(KroZMatrix3, RotationMatrix)
{
    KroZMatrix3 m;
    KroZMatrix3::MakeUpRotationMatrix(&m, 0, 0, 0);
    ExpectNear(m, KroZMatrix3::m_unit, 0);
    KroZMatrix3::MakeUpRotationMatrix(&m, 5e-11, 0, 0);
    ExpectNear(m, KroZMatrix3::m_unit, 0);
    KroZMatrix3::MakeUpRotationMatrix(&m, 0, 0, std::numbers::pi / 2);
    const KroZVector3 y = m * KroZVector3(1, 0, 0);
    EXPECT_NEAR(y.v[0], 0, 1e-15);
    EXPECT_NEAR(y.v[1], 1, 1e-15);
    KroZMatrix3::MakeUpRotationMatrix(&m, 0.3, -0.7, 1.1);
    KroZMatrix3 inv;
    ASSERT_EQ(m.Rev(&inv), 0);
    // A rotation's inverse is its transpose.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(inv.At(r, c), m.At(c, r), 1e-12);
}

TEST(KroZMatrix3, WhiteBalanceAdjustment)
{
    const KroZMatrix3 m1 = FromRows({{0.6, 0.3, 0.1}, {0.3, 0.6, 0.1}, {0.0, 0.1, 0.9}});
    _KROZVECTOR2 out{0, 0};
    ASSERT_EQ(KroZMatrix3::CalcWBAdjustXYZ(&out, m1, m1, {0.3127, 0.329}), 0);
    EXPECT_NEAR(out.x, 1, 1e-12);
    EXPECT_NEAR(out.y, 1, 1e-12);
    // Doubling device 2's red response halves the red ratio.
    KroZMatrix3 m2 = m1;
    for (int r = 0; r < 3; ++r)
        m2.At(r, 0) *= 0.5;
    ASSERT_EQ(KroZMatrix3::CalcWBAdjustXYZ(&out, m1, m2, {0.3127, 0.329}), 0);
    EXPECT_NEAR(out.x, 0.5, 1e-12);
    EXPECT_NEAR(out.y, 1, 1e-12);
    EXPECT_EQ(KroZMatrix3::CalcWBAdjustXYZ(&out, m1, m1, {0.3, 0.0}), -1);
    EXPECT_EQ(KroZMatrix3::CalcWBAdjustXYZ(&out, m1, m1, {0.3, 5e-11}), -1);
    EXPECT_EQ(KroZMatrix3::CalcWBAdjustXYZ(nullptr, m1, m1, {0.3, 0.3}), -1);
    EXPECT_EQ(KroZMatrix3::CalcWBAdjustXYZ(&out, m1, KroZMatrix3::m_zero, {0.3, 0.3}), KROZ_ERR_SINGULAR);
}

// Linear sRGB to XYZ from the sRGB primaries and D65 (rows listed), as the colour subsystem builds it.
_KROZMATRIX3 TestsRGB2XYZ(unsigned char)
{
    return FromRows({{41.24, 35.76, 18.05}, {21.26, 71.52, 7.22}, {1.93, 11.92, 95.05}});
}

TEST(KroZMatrix3, WhiteBalanceAdjustmentAgainstsRGB)
{
    const KroZMatrix3 m1 = FromRows({{0.9, 0.1, 0.0}, {0.05, 0.9, 0.05}, {0.0, 0.2, 0.8}});
    KroZMatrix3 m2 = m1;
    for (int r = 0; r < 3; ++r)
        m2.At(r, 2) *= 0.25;
    const _KROZVECTOR2 white{0.3457, 0.3585};
    _KROZVECTOR2 out{7, 7};
    const KroZMatrix3::SRGB2XYZSource previous = KroZMatrix3::SetsRGB2XYZSource(nullptr);
    EXPECT_EQ(KroZMatrix3::CalcWBAdjustsRGB(&out, m1, m2, white), -1);
    EXPECT_EQ(out.x, 7);

    KroZMatrix3::SetsRGB2XYZSource(TestsRGB2XYZ);
    EXPECT_EQ(KroZMatrix3::CalcWBAdjustsRGB(nullptr, m1, m2, white), -1);
    ASSERT_EQ(KroZMatrix3::CalcWBAdjustsRGB(&out, m1, m2, white), 0);
    const KroZMatrix3 s(TestsRGB2XYZ(0));
    _KROZVECTOR2 direct{0, 0};
    ASSERT_EQ(KroZMatrix3::CalcWBAdjustXYZ(&direct, s * m1, s * m2, white), 0);
    EXPECT_EQ(out.x, direct.x);
    EXPECT_EQ(out.y, direct.y);
    // Device 2 answers white with four times device 1's blue, so the blue ratio is a quarter.
    EXPECT_NEAR(out.x, 1, 1e-12);
    EXPECT_NEAR(out.y, 0.25, 1e-12);
    EXPECT_EQ(KroZMatrix3::CalcWBAdjustsRGB(&out, m1, KroZMatrix3::m_zero, white), KROZ_ERR_SINGULAR);
    EXPECT_EQ(KroZMatrix3::SetsRGB2XYZSource(previous), TestsRGB2XYZ);
}

TEST(KroZMatrix3, ColourMatchingInterpolation)
{
    const KroZMatrix3 m0 = FromRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    const KroZMatrix3 m1 = FromRows({{6, 1, 1}, {1, 6, 1}, {1, 1, 6}});
    const _KROZMATRIX3 matrices[2] = {m0, m1};
    const _KROZVECTOR2 points[2] = {{0, 0}, {3, 0}};
    KroZMatrix3 out;
    // Squared distances 1 and 4: weights 1 and 1/4, so (4 M0 + M1) / 5.
    ASSERT_EQ(out.MakeUpColorMatchingMatrix({1, 0}, matrices, points, 2), 0);
    EXPECT_NEAR(out.At(0, 0), (4 * 1 + 6) / 5.0, 1e-15);
    EXPECT_NEAR(out.At(0, 1), 1 / 5.0, 1e-15);
    ASSERT_EQ(out.MakeUpColorMatchingMatrix({3, 0}, matrices, points, 2), 0);
    ExpectNear(out, m1, 0);
    ASSERT_EQ(out.MakeUpColorMatchingMatrix({9, 9}, matrices, points, 1), 0);
    ExpectNear(out, m0, 0);
    EXPECT_EQ(out.MakeUpColorMatchingMatrix({9, 9}, matrices, points, 0), -1);
    ExpectNear(out, m0, 0);
}

TEST(KroZMatrix3, TextFormsPrintRowByRow)
{
    const KroZMatrix3 m = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    char buffer[128];
    EXPECT_EQ(m.FormatStr(buffer, sizeof buffer), 93);
    EXPECT_STREQ(buffer, "|    1.000    2.000    3.000 |\n|    4.000    5.000    6.000 |\n"
                         "|    7.000    8.000    9.000 |\n");
    EXPECT_EQ(m.FormatString("%g%g%g/%g%g%g/%g%g%g 100%%"), "123/456/789 100%");
    EXPECT_EQ(m.FormatStr(buffer, sizeof buffer, "%s"), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(m.FormatStr(buffer, 10), 93);
    EXPECT_STREQ(buffer, "|    1.00");
}

TEST(KroZMatrix4, CramerSolver)
{
    KroZMatrix4 a;
    const double rows[4][4] = {{2, 1, 0, 1}, {1, 3, 1, 0}, {0, 1, 4, 1}, {1, 0, 1, 5}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a.At(r, c) = rows[r][c];
    const double xs[4] = {1, -2, 3, 0.5};
    _KROZVECTOR4 b{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            b.v[r] += rows[r][c] * xs[c];
    _KROZVECTOR4 x{};
    a.SolveInternal(&x, b, a.Det());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(x.v[i], xs[i], 1e-12);
    EXPECT_EQ(KroZMatrix4::m_unit.Det(), 1);
    EXPECT_EQ(KroZMatrix4::m_zero.Det(), 0);
    char buffer[200];
    EXPECT_EQ(KroZMatrix4::m_unit.FormatStr(buffer, sizeof buffer), 160);
    EXPECT_EQ(KroZMatrix4::m_unit.FormatString("%.0f%.0f%.0f%.0f"), "");
}

} // namespace
