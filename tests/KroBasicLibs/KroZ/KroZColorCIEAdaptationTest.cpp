#include "KroZColorCIE.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void ExpectNear(const _KROZVECTOR3& a, const _KROZVECTOR3& b, double tolerance)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a.v[k], b.v[k], tolerance) << "component " << k;
}

void ExpectNear(const _KROZMATRIX3& a, const _KROZMATRIX3& b, double tolerance)
{
    for (int k = 0; k < 3; ++k)
        ExpectNear(a.v[k], b.v[k], tolerance);
}

bool SameBits(const _KROZVECTOR3& a, const _KROZVECTOR3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

KroZVector3 WhiteXYZ(KroZColorCIE::_STANDARD_ILLUMINANT illuminant)
{
    const _KROZVECTOR2& xy = KroZColorCIE::m_StandardIlluminantTbl[illuminant];
    return {xy.x / xy.y, 1.0, (1.0 - xy.x - xy.y) / xy.y};
}

} // namespace

TEST(KroZColorCIEAdaptation, EqualWhitesAndWhiteToWhite)
{
    const KroZVector3 d50 = WhiteXYZ(KroZColorCIE::ILLUMINANT_D50);
    const KroZVector3 d65 = WhiteXYZ(KroZColorCIE::ILLUMINANT_D65);
    const _KROZVECTOR3 colour{{0.3, 0.4, 0.5}};
    _KROZVECTOR3 out;
    ASSERT_EQ(KroZColorCIE::CalcColorAdaptation(&out, colour, d65, d65), 0);
    ExpectNear(out, colour, 1e-15);
    ASSERT_EQ(KroZColorCIE::CalcColorAdaptation(&out, d65, d50, d65), 0);
    ExpectNear(out, d50, 1e-14);
    EXPECT_NEAR(out.v[0], 0.96420, 1e-5);
    EXPECT_NEAR(out.v[2], 0.82490, 1e-5);
    // The destination white is taken at the source white's luminance.
    const KroZVector3 brightD50(2 * d50.v[0], 2.0, 2 * d50.v[2]);
    ASSERT_EQ(KroZColorCIE::CalcColorAdaptation(&out, d65, brightD50, d65), 0);
    ExpectNear(out, d50, 1e-14);
    EXPECT_EQ(KroZColorCIE::CalcColorAdaptation(nullptr, colour, d50, d65), 0);
    EXPECT_EQ(KroZColorCIE::CalcColorAdaptation(&out, colour, {{1.0, 0.0, 1.0}}, d65), -1);
}

TEST(KroZColorCIEAdaptation, CacheKeepsTheMatrixForTheSameWhites)
{
    const KroZVector3 a = WhiteXYZ(KroZColorCIE::ILLUMINANT_A);
    const KroZVector3 d65 = WhiteXYZ(KroZColorCIE::ILLUMINANT_D65);
    const _KROZVECTOR3 colour{{0.3, 0.4, 0.5}};
    _KROZVECTOR3 first, again;
    ASSERT_EQ(KroZColorCIE::CalcColorAdaptation(&first, colour, a, d65), 0);
    // A relative change of 1e-11 reuses the cached matrix bit for bit; 1e-9 builds a new one.
    const KroZVector3 nearlyA(a.v[0] * (1 + 1e-11), a.v[1], a.v[2]);
    ASSERT_EQ(KroZColorCIE::CalcColorAdaptation(&again, colour, nearlyA, d65), 0);
    EXPECT_TRUE(SameBits(first, again));
    const KroZVector3 changedA(a.v[0] * (1 + 1e-9), a.v[1], a.v[2]);
    ASSERT_EQ(KroZColorCIE::CalcColorAdaptation(&again, colour, changedA, d65), 0);
    EXPECT_FALSE(SameBits(first, again));
    ExpectNear(again, first, 1e-8);
}

TEST(KroZColorCIEAdaptation, D50AndD65)
{
    const KroZVector3 d50 = WhiteXYZ(KroZColorCIE::ILLUMINANT_D50);
    const KroZVector3 d65 = WhiteXYZ(KroZColorCIE::ILLUMINANT_D65);
    _KROZVECTOR3 out, back;
    ASSERT_EQ(KroZColorCIE::XYZD65toXYZD50(&out, d65), 0);
    ExpectNear(out, d50, 1e-14);
    ASSERT_EQ(KroZColorCIE::XYZD50toXYZD65(&back, out), 0);
    ExpectNear(back, d65, 1e-14);
    EXPECT_EQ(KroZColorCIE::XYZD65toXYZD50(static_cast<_KROZVECTOR3*>(nullptr), d65), 0);

    _KROZMATRIX3 m;
    ASSERT_EQ(KroZColorCIE::XYZD65toXYZD50(&m, KroZMatrix3::m_unit), 0);
    const KroZMatrix3 d65toD50(m);
    EXPECT_NEAR(d65toD50.At(0, 0), 1.04789, 1e-5);
    EXPECT_NEAR(d65toD50.At(0, 1), 0.02292, 1e-5);
    EXPECT_NEAR(d65toD50.At(0, 2), -0.05022, 1e-5);
    ASSERT_EQ(KroZColorCIE::XYZD50toXYZD65(&m, d65toD50), 0);
    ExpectNear(m, KroZMatrix3::m_unit, 1e-14);

    // Adapting an RGB-to-XYZ matrix adapts each primary's column.
    const KroZMatrix3 kro = KroZColorCIE::GetKRORGB2XYZ(0);
    ASSERT_EQ(KroZColorCIE::XYZD65toXYZD50(&m, kro), 0);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(KroZColorCIE::XYZD65toXYZD50(&out, kro.v[k]), 0);
        ExpectNear(m.v[k], out, 0.0);
    }
    ASSERT_EQ(KroZColorCIE::CalcColorAdaptation(&out, kro.v[1], d50, d65), 0);
    ExpectNear(m.v[1], out, 1e-14);
}

TEST(KroZColorCIEAdaptation, NormalizeColorMatrix)
{
    _KROZMATRIX3 n, residual;
    _KROZVECTOR3 gain;
    ASSERT_EQ(KroZColorCIE::NormalizeColorMatrix(&n, KroZMatrix3::m_unit, &gain, &residual), 0);
    ExpectNear(n, KroZMatrix3::m_unit, 0.0);
    ExpectNear(gain, {{1.0, 1.0, 1.0}}, 0.0);
    ExpectNear(residual, KroZMatrix3::m_unit, 0.0);

    KroZMatrix3 m;
    const double rows[3][3] = {{1.6, -0.4, -0.1}, {-0.2, 1.5, -0.3}, {0.05, -0.5, 1.45}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.At(i, j) = rows[i][j];
    ASSERT_EQ(KroZColorCIE::NormalizeColorMatrix(&n, m, &gain, &residual), 0);
    ExpectNear(KroZMatrix3(n) * KroZVector3(1.0, 1.0, 1.0), {{1.0, 1.0, 1.0}}, 1e-15);
    KroZMatrix3 g;
    for (int k = 0; k < 3; ++k)
        g.At(k, k) = gain.v[k];
    ExpectNear(KroZMatrix3(residual) * (KroZMatrix3(n) * g), m, 1e-14);
    // Only the normalised matrix asked for.
    ASSERT_EQ(KroZColorCIE::NormalizeColorMatrix(&residual, m, nullptr, nullptr), 0);
    ExpectNear(residual, n, 0.0);

    m.At(1, 2) = -1.3;  // row Y sums to zero
    _KROZMATRIX3 untouched = KroZMatrix3::m_unit;
    EXPECT_EQ(KroZColorCIE::NormalizeColorMatrix(&untouched, m, &gain, &residual), -1);
    ExpectNear(untouched, KroZMatrix3::m_unit, 0.0);
}

TEST(KroZColorCIEAdaptation, ConversionMatrix)
{
    KroZMatrix3 m;
    const double rows[3][3] = {{1.6, -0.4, -0.1}, {-0.2, 1.5, -0.3}, {0.05, -0.5, 1.45}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.At(i, j) = rows[i][j];
    KroZMatrix3 out;
    ASSERT_EQ(KroZColorCIE::CalcConversionMatrix(&out, m, 2.0, 1.5, m, 2.0, 1.5), 0);
    ExpectNear(out, KroZMatrix3::m_unit, 1e-13);
    EXPECT_EQ(KroZColorCIE::CalcConversionMatrix(nullptr, m, 2.0, 1.5, m, 2.0, 1.5), -1);

    // Against a direct construction: the camera matrices hold B, G, R.
    KroZMatrix3 other = KroZMatrix3::m_unit;
    ASSERT_EQ(KroZColorCIE::CalcConversionMatrix(&out, m, 2.0, 1.5, other, 1.0, 1.0), 0);
    KroZMatrix3 rgb;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rgb.At(i, j) = m.At(2 - i, 2 - j);
    KroZMatrix3 gains;
    gains.At(0, 0) = 2.0;
    gains.At(1, 1) = 1.0;
    gains.At(2, 2) = 1.5;
    const KroZMatrix3 s = KroZColorCIE::GetsRGB2XYZ(0);
    KroZMatrix3 sInverse;
    ASSERT_EQ(s.Rev(&sInverse), 0);
    ExpectNear(out, s * (rgb * gains) * sInverse, 1e-13);

    EXPECT_EQ(KroZColorCIE::CalcConversionMatrix(&out, m, 1.0, 1.0, m, 0.0, 1.0), KROZ_ERR_SINGULAR);
}

TEST(KroZColorCIEAdaptation, CrossColorMatching)
{
    const _KROZVECTOR3 colours[4] = {{{0.2, 0.2, 1.0}}, {{0.5, 0.5, 0.0}}, {{1.0, 0.0, 0.5}}, {{0.0, 1.0, 0.5}}};
    double coef[4] = {};
    double ratio = 0.0;
    KroZVector3 mix;
    ASSERT_EQ(KroZColorCIE::CalcCrossColorMatching(coef, &ratio, &mix, colours), 0);
    EXPECT_NEAR(coef[0], 0.2, 1e-14);
    EXPECT_NEAR(coef[1], 0.8, 1e-14);
    EXPECT_NEAR(coef[2], 0.5, 1e-14);
    EXPECT_NEAR(coef[3], 0.5, 1e-14);
    EXPECT_NEAR(ratio, 2.5, 1e-13);
    ExpectNear(mix, {{0.5, 0.5, 0.5}}, 1e-14);

    _KROZVECTOR3 singular[4] = {colours[0], {{0.0, 0.0, 0.0}}, colours[2], colours[3]};
    EXPECT_EQ(KroZColorCIE::CalcCrossColorMatching(coef, &ratio, &mix, singular), KROZ_ERR_SINGULAR);

    // A solution outside [0, 1] gives its coefficients but no ratio nor mixture.
    const _KROZVECTOR3 outside[4] = {{{0.2, 0.2, 1.0}}, {{0.5, 0.5, 0.0}}, {{1.0, 0.0, 0.5}}, {{1.2, -0.2, 0.5}}};
    ratio = 7.0;
    EXPECT_EQ(KroZColorCIE::CalcCrossColorMatching(coef, &ratio, &mix, outside), -1);
    EXPECT_EQ(ratio, 7.0);
    EXPECT_NEAR(coef[0] + coef[1], 1.0, 1e-14);
}
