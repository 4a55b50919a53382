#include "KroZColorCIE.h"

#include "ColorCIESpaceTable.h"

#include "KroZBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const _KROZMATRIX3& a, const _KROZMATRIX3& b, double tolerance)
{
    const KroZMatrix3 ma(a), mb(b);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(ma.At(i, j), mb.At(i, j), tolerance) << i << "," << j;
}

void ExpectNear(const _KROZVECTOR3& a, const _KROZVECTOR3& b, double tolerance)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a.v[k], b.v[k], tolerance) << "component " << k;
}

const KroZVector3 kOnes(1.0, 1.0, 1.0);

} // namespace

TEST(KroZColorCIERGB, SpaceTables)
{
    _KROZVECTOR2 primaries[3], white{};
    ASSERT_EQ(KroZColorCIE::GetKRORGB(primaries, &white), 0);
    EXPECT_EQ(primaries[1].x, 0.07);
    EXPECT_EQ(primaries[1].y, 0.92);
    EXPECT_EQ(white.x, 0.3127);
    ASSERT_EQ(KroZColorCIE::GetadobeRGB(primaries, nullptr), 0);
    EXPECT_EQ(primaries[1].x, 0.21);
    ASSERT_EQ(KroZColorCIE::GetsRGB(primaries, &white), 0);
    EXPECT_EQ(primaries[0].x, 0.64);
    EXPECT_EQ(KroZColorCIE::GetsRGB(nullptr, &white), -1);
    EXPECT_EQ(KroZColorCIE::GetsRGBLuminanceFactor().v[0], 0.2126);
    EXPECT_EQ(KroZColorCIE::GetsBGRLuminanceFactor().v[0], 0.0722);
}

TEST(KroZColorCIERGB, PlainAndNormalisedMatrices)
{
    _KROZMATRIX3 plain, normalised;
    ASSERT_EQ(KroZColorCIE::CalcvRGB2XYZMatrix(&plain, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 0), 0);
    ExpectNear(KroZMatrix3(plain) * kOnes, {{3 * 0.3127, 3 * 0.3290, 3 * 0.3583}}, 1e-14);
    ASSERT_EQ(KroZColorCIE::CalcvRGB2XYZMatrix(&normalised, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 1), 0);
    EXPECT_NEAR((KroZMatrix3(normalised) * kOnes).v[1], 1.0, 1e-15);
    const KroZMatrix3 n(normalised);
    EXPECT_NEAR(n.At(1, 0), 0.2126, 1e-4);
    EXPECT_NEAR(n.At(1, 1), 0.7152, 1e-4);
    EXPECT_NEAR(n.At(1, 2), 0.0722, 1e-4);

    _KROZMATRIX3 inverse;
    ASSERT_EQ(KroZColorCIE::CalcXYZ2vRGBMatrix(&inverse, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 1), 0);
    ExpectNear(KroZMatrix3(inverse) * normalised, KroZMatrix3::m_unit, 1e-12);

    // Collinear primaries have no matrix; the output stays as it was.
    const _KROZVECTOR2 collinear[3] = {{0.5, 0.25}, {0.5, 0.25}, {0.25, 0.5}};
    _KROZMATRIX3 untouched = KroZMatrix3::m_unit;
    EXPECT_EQ(KroZColorCIE::CalcvRGB2XYZMatrix(&untouched, collinear, KroZColorCIE::m_WPsRGB, 0), KROZ_ERR_SINGULAR);
    EXPECT_EQ(KroZColorCIE::CalcXYZ2vRGBMatrix(&untouched, collinear, KroZColorCIE::m_WPsRGB, 0), KROZ_ERR_SINGULAR);
    ExpectNear(untouched, KroZMatrix3::m_unit, 0.0);
}

TEST(KroZColorCIERGB, ChromaticityOfRGBAndBack)
{
    _KROZVECTOR3 rgb;
    ASSERT_EQ(KroZColorCIE::xy2sRGB(&rgb, {0.3127, 0.3290}), 0);
    ExpectNear(rgb, {{1.0 / 3, 1.0 / 3, 1.0 / 3}}, 1e-14);
    _KROZVECTOR2 xy;
    ASSERT_EQ(KroZColorCIE::sRGB2xy(&xy, kOnes), 0);
    EXPECT_NEAR(xy.x, 0.3127, 1e-14);
    EXPECT_NEAR(xy.y, 0.3290, 1e-14);
    ASSERT_EQ(KroZColorCIE::xy2adobeRGB(&rgb, {0.21, 0.71}), 0);
    EXPECT_NEAR(rgb.v[0], 0.0, 1e-14);
    EXPECT_NEAR(rgb.v[2], 0.0, 1e-14);

    // The KRORGB green lies outside sRGB.
    rgb = {{7.0, 7.0, 7.0}};
    EXPECT_EQ(KroZColorCIE::xy2rgb(&rgb, {0.07, 0.92}, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 1), -1);
    EXPECT_EQ(rgb.v[0], 7.0);
    ASSERT_EQ(KroZColorCIE::xy2rgb(&rgb, {0.07, 0.92}, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 0), 0);
    EXPECT_LT(std::min({rgb.v[0], rgb.v[1], rgb.v[2]}), 0.0);
    ASSERT_EQ(KroZColorCIE::rgb2xy(&xy, rgb, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 1), 0);
    EXPECT_NEAR(xy.x, 0.07, 1e-12);
    EXPECT_NEAR(xy.y, 0.92, 1e-12);

    // The check refuses a negative tristimulus value.
    xy = {7.0, 7.0};
    EXPECT_EQ(KroZColorCIE::rgb2xy(&xy, {{0.0, -1.0, 0.0}}, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 1), -1);
    EXPECT_EQ(xy.x, 7.0);

    // Black has no hue: the equal-energy point, not a division by zero.
    ASSERT_EQ(KroZColorCIE::sRGB2xy(&xy, {{0.0, 0.0, 0.0}}), 0);
    EXPECT_EQ(xy.x, 1.0 / 3.0);
    EXPECT_EQ(xy.y, 1.0 / 3.0);

    // The columns of the KRORGB-to-sRGB matrix are KRORGB's primaries in sRGB.
    _KROZVECTOR2 primaries[3];
    ASSERT_EQ(KroZColorCIE::sRGB2vRGB(primaries, KroZColorCIE::GetKRORGB2sRGB()), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(primaries[k].x, KroZColorCIE::m_V3KRORGB[k].x, 1e-12);
        EXPECT_NEAR(primaries[k].y, KroZColorCIE::m_V3KRORGB[k].y, 1e-12);
    }
}

TEST(KroZColorCIERGB, TemperatureOfRGB)
{
    ASSERT_EQ(KroZColorCIE::Init(), 0);
    _KROZVECTOR3 rgb;
    ASSERT_EQ(KroZColorCIE::Kelvin2rgb(&rgb, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 5000.0, 0.002), 0);
    double kelvin = 0.0, duv = 0.0;
    ASSERT_EQ(KroZColorCIE::rgb2Kelvin(&kelvin, rgb, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, &duv), 0);
    EXPECT_NEAR(kelvin, 5000.0, 1e-6);
    EXPECT_NEAR(duv, 0.002, 1e-10);
    EXPECT_EQ(KroZColorCIE::Kelvin2rgb(&rgb, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 0.0, 0.0), -1);
    EXPECT_EQ(KroZColorCIE::Kelvin2rgb(&rgb, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, 1000.0, 0.0), -1);
    EXPECT_EQ(KroZColorCIE::rgb2Kelvin(nullptr, rgb, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, &duv), 0);
}

TEST(KroZColorCIERGB, MatricesBetweenSpaces)
{
    _KROZMATRIX3 m;
    ASSERT_EQ(KroZColorCIE::CalcColorMatrix(&m, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, KroZColorCIE::m_V3sRGB,
                                            KroZColorCIE::m_WPsRGB),
              0);
    ExpectNear(m, KroZMatrix3::m_unit, 1e-12);
    ExpectNear(KroZColorCIE::GetsRGB2KRORGB() * KroZColorCIE::GetKRORGB2sRGB(), KroZMatrix3::m_unit, 1e-12);
    ExpectNear(KroZColorCIE::GetadobeRGB2KRORGB() * KroZColorCIE::GetKRORGB2adobeRGB(), KroZMatrix3::m_unit, 1e-12);
    // Same white, no adaptation: white stays white.
    ExpectNear(KroZColorCIE::GetsRGB2KRORGB() * kOnes, kOnes, 1e-12);

    // Each getter hands out its own space's matrix, in both scales.
    for (const ColorCIESpaceGetter& c : kColorCIESpaceGetters) {
        for (unsigned char normalise : {0, 1}) {
            _KROZMATRIX3 expected;
            const _KROZVECTOR2 white{0.3127, 0.3290};
            ASSERT_EQ(c.inverse ? KroZColorCIE::CalcXYZ2vRGBMatrix(&expected, c.primaries, white, normalise)
                                : KroZColorCIE::CalcvRGB2XYZMatrix(&expected, c.primaries, white, normalise),
                      0);
            ExpectNear(c.getter(normalise), expected, 0.0);
        }
    }
}

TEST(KroZColorCIERGB, sRGBCurveThresholds)
{
    EXPECT_EQ(KroZColorCIE::ConvsRGBGamma(0.0034), 12.92 * 0.0034);
    EXPECT_EQ(KroZColorCIE::ConvsRGBGamma(0.00341), 1.055 * std::pow(0.00341, 1 / 2.4) - 0.055);
    EXPECT_EQ(0.0034 * 12.92, 0.043927999999999995);
    EXPECT_EQ(KroZColorCIE::RconvsRGBGamma(0.043927999999999995), 0.043927999999999995 / 12.92);
    EXPECT_EQ(KroZColorCIE::RconvsRGBGamma(0.043928), std::pow((0.043928 + 0.055) / 1.055, 2.4));
    // Not the standard's thresholds: 0.0032 is still linear here.
    EXPECT_EQ(KroZColorCIE::ConvsRGBGamma(0.0032), 12.92 * 0.0032);
    for (double v : {0.0, 1.0}) {
        EXPECT_NEAR(KroZColorCIE::ConvsRGBGamma(v), v, 1e-15);
        EXPECT_NEAR(KroZColorCIE::RconvsRGBGamma(v), v, 1e-15);
    }
    for (double v : {0.001, 0.01, 0.2, 0.5, 0.9})
        EXPECT_NEAR(KroZColorCIE::RconvsRGBGamma(KroZColorCIE::ConvsRGBGamma(v)), v, 1e-14);
    EXPECT_TRUE(std::isnan(KroZColorCIE::ConvsRGBGamma(NAN)));
    const KroZVector3 encoded = KroZColorCIE::ConvsRGBGammaV({{0.001, 0.2, 1.0}});
    EXPECT_EQ(encoded.v[0], KroZColorCIE::ConvsRGBGamma(0.001));
    EXPECT_EQ(KroZColorCIE::RconvsRGBGammaV(encoded).v[1], KroZColorCIE::RconvsRGBGamma(encoded.v[1]));
}

TEST(KroZColorCIERGB, sRGBAndXYZScaledToAWhite)
{
    // Any white: RGB (1, 1, 1) is that white and the white is RGB (1, 1, 1).
    const _KROZVECTOR3 d50{{0.9642, 1.0, 0.8249}};
    ExpectNear(KroZColorCIE::sRGB2XYZ(kOnes, d50, 1), d50, 1e-15);
    ExpectNear(KroZColorCIE::XYZ2sRGB(d50, d50, 1), kOnes, 1e-14);
    // With the space's own white the two are each other's inverse.
    const KroZVector3 white = KroZColorCIE::GetsRGB2XYZ(1) * kOnes;
    const _KROZVECTOR3 colour{{0.2, 0.5, 0.7}};
    ExpectNear(KroZColorCIE::XYZ2sRGB(KroZColorCIE::sRGB2XYZ(colour, white, 1), white, 1), colour, 1e-13);
    ExpectNear(KroZColorCIE::XYZ2sRGB(KroZColorCIE::sRGB2XYZ(colour, white, 0), white, 0), colour, 1e-13);

    const _KROZPIXEL32 pixel{10, 128, 250, 0};
    ExpectNear(KroZColorCIE::sRGB2XYZPixel(pixel, white),
               KroZColorCIE::sRGB2XYZ({{250 / 255.0, 128 / 255.0, 10 / 255.0}}, white, 1), 0.0);
    const _KROZPIXEL32 back = KroZColorCIE::XYZ2sRGBPixel(KroZColorCIE::sRGB2XYZPixel(pixel, white), white);
    EXPECT_EQ(back.b, 10);
    EXPECT_EQ(back.g, 128);
    EXPECT_EQ(back.r, 250);
    EXPECT_EQ(back.a, 255);
}

TEST(KroZColorCIERGB, XYZ2sRGBPixelSaturates)
{
    const _KROZVECTOR3 white{{0.95047, 1.0, 1.08883}};
    struct Case {
        _KROZVECTOR3 xyz;
        uint8_t b, g, r;
    };
    const Case cases[] = {
        {white, 255, 255, 255},
        {{{0.0, 0.0, 0.0}}, 0, 0, 0},
        {{{2 * 0.95047, 2.0, 2 * 1.08883}}, 255, 255, 255},
        {{{-0.95047, -1.0, -1.08883}}, 0, 0, 0},
        {{{NAN, 0.0, 0.0}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const _KROZPIXEL32 p = KroZColorCIE::XYZ2sRGBPixel(c.xyz, white);
        EXPECT_EQ(p.b, c.b);
        EXPECT_EQ(p.g, c.g);
        EXPECT_EQ(p.r, c.r);
        EXPECT_EQ(p.a, 255);
    }
}

TEST(KroZColorCIERGB, InsidesRGB)
{
    const KroZMatrix3 toXYZ = KroZColorCIE::GetsRGB2XYZ(0);
    const KroZVector3 white = toXYZ * kOnes;
    EXPECT_TRUE(KroZColorCIE::IsInsidesRGB(white));
    EXPECT_TRUE(KroZColorCIE::IsInsidesRGB(KroZVector3(100 * white.v[0], 100 * white.v[1], 100 * white.v[2])));
    EXPECT_TRUE(KroZColorCIE::IsInsidesRGB(toXYZ * KroZVector3(1.0, -5e-11, 0.0)));
    EXPECT_FALSE(KroZColorCIE::IsInsidesRGB(toXYZ * KroZVector3(1.0, -2e-10, 0.0)));
    EXPECT_FALSE(KroZColorCIE::IsInsidesRGB(toXYZ * KroZVector3(0.5, 0.5, -0.01)));
}

// The core start-up builds the temperature tables and hands the matrix library our sRGB matrix.
TEST(KroZColorCIERGB, CoreStartUpRegistersTheTablesAndTheMatrixSource)
{
    EXPECT_TRUE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_COLOR_CIE));
    ASSERT_EQ(KroZBase::Init(), 0);
    EXPECT_TRUE(KroZColorCIE::m_bInit.load());
    const KroZMatrix3::SRGB2XYZSource source = KroZMatrix3::SetsRGB2XYZSource(nullptr);
    ASSERT_NE(source, nullptr);
    KroZMatrix3::SetsRGB2XYZSource(source);
    for (unsigned char normalise : {0, 1}) {
        const KroZMatrix3 expected = KroZColorCIE::GetsRGB2XYZ(normalise);
        const _KROZMATRIX3 given = source(normalise);
        ExpectNear(given, expected, 0.0);
    }
    _KROZVECTOR2 ratio{};
    ASSERT_EQ(KroZMatrix3::CalcWBAdjustsRGB(&ratio, KroZMatrix3::m_unit, KroZMatrix3::m_unit, {0.3127, 0.3290}), 0);
    EXPECT_NEAR(ratio.x, 1.0, 1e-12);
    EXPECT_NEAR(ratio.y, 1.0, 1e-12);
}
