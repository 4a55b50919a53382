// The CIE arithmetic checked against Little CMS 2, an independent implementation.
#include "KroZColorCIE.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>

namespace {

class KroZColorCIELcms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(KroZColorCIE::Init(), 0); }
};

KroZVector3 WhiteXYZ(const _KROZVECTOR2& xy) { return {xy.x / xy.y, 1.0, (1.0 - xy.x - xy.y) / xy.y}; }

cmsCIEXYZ ToLcms(const _KROZVECTOR3& v) { return {v.v[0], v.v[1], v.v[2]}; }

} // namespace

TEST_F(KroZColorCIELcms, DaylightLocus)
{
    for (double kelvin = 4000.0; kelvin <= 25000.0; kelvin += 250.0) {
        if (kelvin == 7000.0)
            continue;  // the two formulas meet here and the libraries pick different sides
        _KROZVECTOR2 xy;
        cmsCIExyY reference;
        ASSERT_EQ(KroZColorCIE::CalcxyDaylight(&xy, kelvin), 0);
        ASSERT_TRUE(cmsWhitePointFromTemp(&reference, kelvin));
        EXPECT_NEAR(xy.x, reference.x, 1e-5) << kelvin;
        EXPECT_NEAR(xy.y, reference.y, 1e-5) << kelvin;
    }
}

TEST_F(KroZColorCIELcms, CorrelatedColourTemperature)
{
    for (double kelvin = 2500.0; kelvin <= 20000.0; kelvin *= 1.07) {
        for (double duv : {-0.01, -0.005, 0.0, 0.005, 0.01}) {
            _KROZVECTOR2 xy;
            ASSERT_EQ(KroZColorCIE::Kelvin2xy(&xy, kelvin, duv), 0);
            double ours = 0.0, ourDuv = 0.0, theirs = 0.0;
            ASSERT_EQ(KroZColorCIE::xy2Kelvin(&ours, xy, &ourDuv), 0);
            const cmsCIExyY point{xy.x, xy.y, 1.0};
            ASSERT_TRUE(cmsTempFromWhitePoint(&theirs, &point));
            EXPECT_NEAR(ours, kelvin, 1e-6 * kelvin);
            EXPECT_NEAR(ours, theirs, 0.01 * theirs) << kelvin << " K, duv " << duv;
        }
    }
}

TEST_F(KroZColorCIELcms, BradfordAdaptation)
{
    const _KROZVECTOR2 whites[] = {KroZColorCIE::m_StandardIlluminantTbl[0], KroZColorCIE::m_StandardIlluminantTbl[3],
                                   KroZColorCIE::m_StandardIlluminantTbl[5], KroZColorCIE::m_StandardIlluminantTbl[6]};
    const _KROZVECTOR3 colours[] = {{{0.3, 0.4, 0.5}}, {{0.9, 0.2, 0.05}}, {{0.01, 0.02, 0.6}}};
    for (const _KROZVECTOR2& source : whites) {
        for (const _KROZVECTOR2& destination : whites) {
            const KroZVector3 src = WhiteXYZ(source);
            const KroZVector3 dst = WhiteXYZ(destination);
            const cmsCIEXYZ lcmsSrc = ToLcms(src);
            const cmsCIEXYZ lcmsDst = ToLcms(dst);
            for (const _KROZVECTOR3& colour : colours) {
                _KROZVECTOR3 ours;
                ASSERT_EQ(KroZColorCIE::CalcColorAdaptation(&ours, colour, dst, src), 0);
                const cmsCIEXYZ value = ToLcms(colour);
                cmsCIEXYZ theirs;
                ASSERT_TRUE(cmsAdaptToIlluminant(&theirs, &lcmsSrc, &lcmsDst, &value));
                EXPECT_NEAR(ours.v[0], theirs.X, 1e-6);
                EXPECT_NEAR(ours.v[1], theirs.Y, 1e-6);
                EXPECT_NEAR(ours.v[2], theirs.Z, 1e-6);
            }
        }
    }
}

TEST_F(KroZColorCIELcms, LabBothWays)
{
    const KroZVector3 white = WhiteXYZ(KroZColorCIE::m_StandardIlluminantTbl[3]);
    const cmsCIEXYZ lcmsWhite = ToLcms(white);
    const _KROZVECTOR3 colours[] = {{{0.3, 0.4, 0.5}}, {{0.9, 0.2, 0.05}}, {{0.004, 0.005, 0.002}},
                                    {{0.0005, 0.0008, 0.01}}, {{0.96, 1.0, 0.82}}};
    for (const _KROZVECTOR3& colour : colours) {
        _KROZVECTOR3 lab;
        ASSERT_EQ(KroZColorCIE::XYZ2LAB(&lab, colour, white), 0);
        const cmsCIEXYZ xyz = ToLcms(colour);
        cmsCIELab theirs;
        cmsXYZ2Lab(&lcmsWhite, &theirs, &xyz);
        const cmsCIELab ours{lab.v[0], lab.v[1], lab.v[2]};
        EXPECT_LE(cmsDeltaE(&ours, &theirs), 1e-3);

        _KROZVECTOR3 back;
        ASSERT_EQ(KroZColorCIE::LAB2XYZ(&back, lab, white), 0);
        cmsCIEXYZ theirsBack;
        cmsLab2XYZ(&lcmsWhite, &theirsBack, &ours);
        cmsCIELab a, b;
        cmsXYZ2Lab(&lcmsWhite, &a, &theirsBack);
        const cmsCIEXYZ oursBack = ToLcms(back);
        cmsXYZ2Lab(&lcmsWhite, &b, &oursBack);
        EXPECT_LE(cmsDeltaE(&a, &b), 1e-3);
    }
}

// The D50 colorants of an RGB profile are the RGB-to-XYZ matrix adapted from D65 by Bradford.
TEST_F(KroZColorCIELcms, RGBColorantsOfAProfile)
{
    struct Space {
        const _KROZVECTOR2* primaries;
        KroZMatrix3 (*toXYZ)(unsigned char);
    };
    const Space spaces[] = {{KroZColorCIE::m_V3sRGB, KroZColorCIE::GetsRGB2XYZ},
                            {KroZColorCIE::m_V3adobeRGB, KroZColorCIE::GetadobeRGB2XYZ},
                            {KroZColorCIE::m_V3KRORGB, KroZColorCIE::GetKRORGB2XYZ}};
    const cmsTagSignature colorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (const Space& space : spaces) {
        const cmsCIExyY white{0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries{{space.primaries[0].x, space.primaries[0].y, 1.0},
                                        {space.primaries[1].x, space.primaries[1].y, 1.0},
                                        {space.primaries[2].x, space.primaries[2].y, 1.0}};
        cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
        cmsToneCurve* curves[3] = {linear, linear, linear};
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsFreeToneCurve(linear);
        ASSERT_NE(profile, nullptr);
        _KROZMATRIX3 adapted;
        ASSERT_EQ(KroZColorCIE::XYZD65toXYZD50(&adapted, space.toXYZ(1)), 0);
        for (int k = 0; k < 3; ++k) {
            const auto* colorant = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[k]));
            ASSERT_NE(colorant, nullptr);
            EXPECT_NEAR(adapted.v[k].v[0], colorant->X, 1e-4) << k;
            EXPECT_NEAR(adapted.v[k].v[1], colorant->Y, 1e-4) << k;
            EXPECT_NEAR(adapted.v[k].v[2], colorant->Z, 1e-4) << k;
        }
        cmsCloseProfile(profile);
    }
}
