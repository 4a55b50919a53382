#pragma once
// Little CMS 2 as the reference of the UCS and Lab converters: an RGB profile with linear curves
// whose colorants are the engine's plain RGB-to-XYZ columns scaled component by component by
// D50 / white, so that lcms2 computes Lab against the same white as the engine without a
// Bradford step. Pixel values are given on the converter's scale (full-scale white = white level).

#include <gtest/gtest.h>
#include <lcms2.h>

#include "KroZColorCIE.h"
#include "KroZColorConvShared.h"

class ColorConvLcmsReference {
public:
    // srgbCurve: 8-bit sRGB-encoded input (TYPE_BGRA_8) instead of linear doubles.
    ColorConvLcmsReference(const _KROZVECTOR2* primaries, double whiteLevel, bool srgbCurve = false)
        : m_WhiteLevel(whiteLevel)
    {
        _KROZVECTOR2 srgb[3];
        _KROZVECTOR2 white;
        KroZColorCIE::GetsRGB(srgb, &white);
        KroZColorCIE::CalcvRGB2XYZMatrix(&m_M, primaries, white, 0);
        const _KROZVECTOR3 w = KroZColorConvShared::WhiteXYZ(1.0);
        const cmsCIEXYZ* d50 = cmsD50_XYZ();
        cmsToneCurve* curve = nullptr;
        if (srgbCurve) {
            const cmsFloat64Number params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
            curve = cmsBuildParametricToneCurve(nullptr, 4, params);
        } else {
            curve = cmsBuildGamma(nullptr, 1.0);
        }
        cmsToneCurve* curves[3] = {curve, curve, curve};
        cmsCIExyYTRIPLE dummy = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        m_Profile = cmsCreateRGBProfile(cmsD50_xyY(), &dummy, curves);
        cmsFreeToneCurve(curve);
        const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
        for (int c = 0; c < 3; ++c) {
            const cmsCIEXYZ colorant = {m_M.v[c].v[0] * d50->X / w.v[0], m_M.v[c].v[1] * d50->Y / w.v[1],
                                        m_M.v[c].v[2] * d50->Z / w.v[2]};
            EXPECT_TRUE(cmsWriteTag(m_Profile, tags[c], &colorant));
        }
        m_Lab = cmsCreateLab4Profile(nullptr);
        m_Transform = cmsCreateTransform(m_Profile, srgbCurve ? TYPE_BGRA_8 : TYPE_RGB_DBL, m_Lab, TYPE_Lab_DBL,
                                         INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
        EXPECT_NE(m_Transform, nullptr);
    }
    ~ColorConvLcmsReference()
    {
        if (m_Transform != nullptr)
            cmsDeleteTransform(m_Transform);
        cmsCloseProfile(m_Lab);
        cmsCloseProfile(m_Profile);
    }
    ColorConvLcmsReference(const ColorConvLcmsReference&) = delete;
    ColorConvLcmsReference& operator=(const ColorConvLcmsReference&) = delete;

    cmsCIELab Lab(double r, double g, double b) const
    {
        const double rgb[3] = {r / m_WhiteLevel, g / m_WhiteLevel, b / m_WhiteLevel};
        cmsCIELab lab;
        cmsDoTransform(m_Transform, rgb, &lab, 1);
        return lab;
    }
    cmsCIELab Lab8(uint8_t b, uint8_t g, uint8_t r) const
    {
        const uint8_t bgra[4] = {b, g, r, 255};
        cmsCIELab lab;
        cmsDoTransform(m_Transform, bgra, &lab, 1);
        return lab;
    }
    // The engine's plain matrix: RGB in pixel units to XYZ in pixel units.
    const KroZMatrix3& M() const { return m_M; }

private:
    double m_WhiteLevel;
    KroZMatrix3 m_M;
    cmsHPROFILE m_Profile = nullptr;
    cmsHPROFILE m_Lab = nullptr;
    cmsHTRANSFORM m_Transform = nullptr;
};
