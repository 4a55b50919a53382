#include "KroZColorCIE.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kTight = 1e-12;

void ExpectNear(const _KROZVECTOR2& a, const _KROZVECTOR2& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

void ExpectNear(const _KROZVECTOR3& a, const _KROZVECTOR3& b, double tolerance)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a.v[k], b.v[k], tolerance) << "component " << k;
}

const _KROZVECTOR3 kD65White{{0.95047, 1.0, 1.08883}};

} // namespace

TEST(KroZColorCIE, StandardIlluminantTableAndItsBounds)
{
    struct Case {
        int value;
        int16_t status;
        double x, y;
    };
    const Case cases[] = {
        {0, 0, 0.4476, 0.4074},    {1, 0, 0.3484, 0.3516}, {2, 0, 0.3101, 0.3163}, {3, 0, 0.345703, 0.358538},
        {4, 0, 0.3324, 0.3474},    {5, 0, 0.3127, 0.3290}, {6, 0, 0.2990, 0.3149}, {7, -1, 9.0, 9.0},
        {-1, -1, 9.0, 9.0},
    };
    for (const Case& c : cases) {
        _KROZVECTOR2 xy{9.0, 9.0};
        EXPECT_EQ(KroZColorCIE::GetxyStandardIlluminant(&xy, static_cast<KroZColorCIE::_STANDARD_ILLUMINANT>(c.value)),
                  c.status)
            << c.value;
        EXPECT_EQ(xy.x, c.x) << c.value;
        EXPECT_EQ(xy.y, c.y) << c.value;
    }
}

TEST(KroZColorCIE, BlackTakesTheOneThirdRule)
{
    const _KROZVECTOR3 black{{0.0, 0.0, 0.0}};
    _KROZVECTOR2 xy;
    ASSERT_EQ(KroZColorCIE::XYZ2xy(&xy, black), 0);
    ExpectNear(xy, {1.0 / 3.0, 1.0 / 3.0}, 0.0);

    _KROZVECTOR3 xyY;
    ASSERT_EQ(KroZColorCIE::XYZ2xyY(&xyY, black), 0);
    ExpectNear(xyY, {{1.0 / 3.0, 1.0 / 3.0, 0.0}}, 0.0);

    _KROZVECTOR2 uvThird;
    ASSERT_EQ(KroZColorCIE::xy2uv(&uvThird, {1.0 / 3.0, 1.0 / 3.0}), 0);
    _KROZVECTOR3 uvY;
    ASSERT_EQ(KroZColorCIE::XYZ2uvY(&uvY, black), 0);
    ExpectNear(uvY, {{uvThird.x, uvThird.y, 0.0}}, kTight);
}

TEST(KroZColorCIE, xyY2XYZAtZeroY)
{
    _KROZVECTOR3 xyz{{7.0, 7.0, 7.0}};
    EXPECT_EQ(KroZColorCIE::xyY2XYZ(&xyz, {{0.3, 0.0, 0.0}}), 0);
    ExpectNear(xyz, {{0.0, 0.0, 0.0}}, 0.0);
    xyz = {{7.0, 7.0, 7.0}};
    EXPECT_EQ(KroZColorCIE::xyY2XYZ(&xyz, {{0.3, 0.0, 0.5}}), -1);
    ExpectNear(xyz, {{7.0, 7.0, 7.0}}, 0.0);
}

// Each projective map refuses a point on its singular line and leaves the output alone.
TEST(KroZColorCIE, DenominatorsAtZeroLeaveOutputsUntouched)
{
    const _KROZVECTOR2 sentinel{5.0, 6.0};
    const _KROZVECTOR2 onXyLine{1.5, 0.0};        // -2x + 12y + 3 = 0
    const _KROZVECTOR2 onUvLine{2.0, 1.0};        // u - 4v + 2 = 0
    const _KROZVECTOR2 onUv1976Line{2.0, 1.5};    // 3u' - 8v' + 6 = 0
    using Map = int16_t (*)(_KROZVECTOR2*, const _KROZVECTOR2&);
    const struct {
        Map map;
        _KROZVECTOR2 in;
    } cases[] = {
        {KroZColorCIE::xy2uv, onXyLine},
        {KroZColorCIE::xy2uv1976, onXyLine},
        {KroZColorCIE::uv2xy, onUvLine},
        {KroZColorCIE::uv2xy1976, onUv1976Line},
    };
    for (const auto& c : cases) {
        _KROZVECTOR2 out = sentinel;
        EXPECT_EQ(c.map(&out, c.in), -1);
        ExpectNear(out, sentinel, 0.0);
    }
    _KROZVECTOR3 out3{{5.0, 6.0, 7.0}};
    EXPECT_EQ(KroZColorCIE::xyY2uvY1976(&out3, {{1.5, 0.0, 1.0}}), -1);
    EXPECT_EQ(KroZColorCIE::uvY2XYZ(&out3, {{2.0, 1.0, 1.0}}), -1);
    EXPECT_EQ(KroZColorCIE::uvY2XYZ1976(&out3, {{2.0, 1.5, 1.0}}), -1);
    // A colour whose chromaticity lies on the line: X + Y + Z = 1 with x = 1.5, y = 0.
    EXPECT_EQ(KroZColorCIE::XYZ2uvY(&out3, {{1.5, 0.0, -0.5}}), -1);
    EXPECT_EQ(KroZColorCIE::XYZ2uvY1976(&out3, {{1.5, 0.0, -0.5}}), -1);
    ExpectNear(out3, {{5.0, 6.0, 7.0}}, 0.0);
}

TEST(KroZColorCIE, CoordinateRoundTrips)
{
    const _KROZVECTOR2 points[] = {{0.3127, 0.3290}, {0.64, 0.33}, {0.15, 0.06}, {0.4476, 0.4074}, {0.2, 0.7}};
    for (const _KROZVECTOR2& xy : points) {
        _KROZVECTOR2 uv, back;
        ASSERT_EQ(KroZColorCIE::xy2uv(&uv, xy), 0);
        ASSERT_EQ(KroZColorCIE::uv2xy(&back, uv), 0);
        ExpectNear(back, xy, kTight);
        ASSERT_EQ(KroZColorCIE::xy2uv1976(&uv, xy), 0);
        ASSERT_EQ(KroZColorCIE::uv2xy1976(&back, uv), 0);
        ExpectNear(back, xy, kTight);

        const _KROZVECTOR3 xyY{{xy.x, xy.y, 0.4}};
        _KROZVECTOR3 xyz, uvY, xyz2;
        ASSERT_EQ(KroZColorCIE::xyY2XYZ(&xyz, xyY), 0);
        ASSERT_EQ(KroZColorCIE::XYZ2uvY(&uvY, xyz), 0);
        ASSERT_EQ(KroZColorCIE::uvY2XYZ(&xyz2, uvY), 0);
        ExpectNear(xyz2, xyz, kTight);
        ASSERT_EQ(KroZColorCIE::XYZ2uvY1976(&uvY, xyz), 0);
        ASSERT_EQ(KroZColorCIE::uvY2XYZ1976(&xyz2, uvY), 0);
        ExpectNear(xyz2, xyz, kTight);
        _KROZVECTOR3 uvY2;
        ASSERT_EQ(KroZColorCIE::xyY2uvY1976(&uvY2, xyY), 0);
        ExpectNear(uvY2, uvY, kTight);
    }
}

TEST(KroZColorCIE, LightnessBranchesAndInverse)
{
    // The threshold itself takes the linear branch; kappa is the engine's, not 24389/27.
    EXPECT_EQ(KroZColorCIE::CalcL(0.008856), 903.296295513077 * 0.008856);
    EXPECT_EQ(KroZColorCIE::CalcL(0.008856), 7.9995919930638095);
    EXPECT_EQ(KroZColorCIE::CalcL(0.001), 0.903296295513077);
    EXPECT_DOUBLE_EQ(KroZColorCIE::CalcL(1.0), 100.0);
    EXPECT_EQ(KroZColorCIE::CalcY_Yn(7.9995919930638095), 7.9995919930638095 / 903.296295513077);
    for (double t : {0.0, 0.001, 0.008, 0.008856, 0.00886, 0.05, 0.18, 0.5, 1.0, 1.7})
        EXPECT_NEAR(KroZColorCIE::CalcY_Yn(KroZColorCIE::CalcL(t)), t, 1e-14 * (1.0 + t)) << t;
}

TEST(KroZColorCIE, LabAndLuvOfTheWhiteAndRoundTrips)
{
    _KROZVECTOR3 lab, xyz;
    ASSERT_EQ(KroZColorCIE::XYZ2LAB(&lab, kD65White, kD65White), 0);
    ExpectNear(lab, {{100.0, 0.0, 0.0}}, kTight);
    ASSERT_EQ(KroZColorCIE::LAB2XYZ(&xyz, {{100.0, 0.0, 0.0}}, kD65White), 0);
    ExpectNear(xyz, kD65White, kTight);

    // Colours on both lightness branches and both Lab function branches.
    const _KROZVECTOR3 colours[] = {{{0.2, 0.3, 0.4}}, {{0.9, 0.5, 0.05}}, {{0.004, 0.005, 0.006}},
                                    {{0.001, 0.0002, 0.003}}, {{0.5, 0.02, 0.7}}};
    for (const _KROZVECTOR3& c : colours) {
        ASSERT_EQ(KroZColorCIE::XYZ2LAB(&lab, c, kD65White), 0);
        ASSERT_EQ(KroZColorCIE::LAB2XYZ(&xyz, lab, kD65White), 0);
        ExpectNear(xyz, c, 1e-12);
        _KROZVECTOR3 luv;
        ASSERT_EQ(KroZColorCIE::XYZ2LUV(&luv, c, kD65White), 0);
        ASSERT_EQ(KroZColorCIE::LUV2XYZ(&xyz, luv, kD65White), 0);
        ExpectNear(xyz, c, 1e-12);
    }
    _KROZVECTOR3 luv;
    ASSERT_EQ(KroZColorCIE::XYZ2LUV(&luv, kD65White, kD65White), 0);
    ExpectNear(luv, {{100.0, 0.0, 0.0}}, kTight);
}

TEST(KroZColorCIE, LuvOfNonPositiveLightnessIsBlack)
{
    for (double lightness : {-5.0, 0.0, 1e-11}) {
        _KROZVECTOR3 xyz{{7.0, 7.0, 7.0}};
        EXPECT_EQ(KroZColorCIE::LUV2XYZ(&xyz, {{lightness, 20.0, -10.0}}, kD65White), 0);
        ExpectNear(xyz, {{0.0, 0.0, 0.0}}, 0.0);
    }
}

// A white with a missing component would divide by zero: refused, output untouched.
TEST(KroZColorCIE, LabAndLuvRefuseAWhiteWithAZeroComponent)
{
    const _KROZVECTOR3 whites[] = {{{0.0, 1.0, 1.0}}, {{1.0, 0.0, 1.0}}, {{1.0, 1.0, 1e-12}}};
    const _KROZVECTOR3 colour{{0.2, 0.3, 0.4}};
    for (const _KROZVECTOR3& white : whites) {
        _KROZVECTOR3 out{{7.0, 7.0, 7.0}};
        EXPECT_EQ(KroZColorCIE::XYZ2LAB(&out, colour, white), -1);
        EXPECT_EQ(KroZColorCIE::LAB2XYZ(&out, {{50.0, 1.0, 1.0}}, white), -1);
        EXPECT_EQ(KroZColorCIE::XYZ2LUV(&out, colour, white), -1);
        EXPECT_EQ(KroZColorCIE::LUV2XYZ(&out, {{50.0, 1.0, 1.0}}, white), -1);
        ExpectNear(out, {{7.0, 7.0, 7.0}}, 0.0);
    }
}

TEST(KroZColorCIE, PolarCoordinatesAroundACentre)
{
    const _KROZVECTOR2 centre{0.2, 0.3};
    struct Case {
        _KROZVECTOR2 point;
        double chroma, hue;
    };
    const Case cases[] = {
        {{0.2, 0.3}, 0.0, 0.0},
        {{0.3, 0.3}, 0.1, 0.0},
        {{0.2, 0.4}, 0.1, M_PI / 2},
        {{0.1, 0.3}, 0.1, M_PI},
        {{0.2, 0.2}, 0.1, 3 * M_PI / 2},
    };
    for (const Case& c : cases) {
        _KROZVECTOR2 ch, back;
        ASSERT_EQ(KroZColorCIE::uv2ch(&ch, c.point, centre), 0);
        EXPECT_NEAR(ch.x, c.chroma, kTight);
        EXPECT_NEAR(ch.y, c.hue, kTight);
        EXPECT_GE(ch.y, 0.0);
        EXPECT_LT(ch.y, 2 * M_PI);
        ASSERT_EQ(KroZColorCIE::ch2uv(&back, ch, centre), 0);
        ExpectNear(back, c.point, kTight);
    }
    // Just below the axis: the angle must not round up to a full turn.
    _KROZVECTOR2 ch;
    ASSERT_EQ(KroZColorCIE::uv2ch(&ch, {1.0, -1e-300}, {0.0, 0.0}), 0);
    EXPECT_LT(ch.y, 2 * M_PI);
}
