#pragma once
// Shared by the UCS and Lab converter tests: the working spaces, sample pixels, and Little CMS 2
// as the reference of the UCS and Lab converters: an RGB profile with linear curves
// whose colorants are the engine's plain RGB-to-XYZ columns scaled component by component by
// D50 / white, so that lcms2 computes Lab against the same white as the engine without a
// Bradford step. Pixel values are given on the converter's scale (full-scale white = white level).

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <random>
#include <vector>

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

struct ColorConvSpace {
    const char* name;
    const _KROZVECTOR2* primaries;
};
inline const ColorConvSpace kColorConvSpaces[] = {{"sRGB", KroZColorCIE::m_V3sRGB},
                                                  {"Adobe RGB", KroZColorCIE::m_V3adobeRGB},
                                                  {"KRORGB", KroZColorCIE::m_V3KRORGB}};

inline std::vector<_KROZPIXEL48> ColorConvRandomPixels(int count, int max, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, max);
    std::vector<_KROZPIXEL48> out(static_cast<size_t>(count));
    for (auto& p : out)
        p = {static_cast<uint16_t>(d(rng)), static_cast<uint16_t>(d(rng)), static_cast<uint16_t>(d(rng))};
    return out;
}

// Random pixels and the 33^3 grid over 0..max.
inline std::vector<_KROZPIXEL48> ColorConvGridAndRandom(int max)
{
    std::vector<_KROZPIXEL48> out = ColorConvRandomPixels(20000, max, 105);
    for (int b = 0; b <= 32; ++b)
        for (int g = 0; g <= 32; ++g)
            for (int r = 0; r <= 32; ++r)
                out.push_back({static_cast<uint16_t>(std::min(max, b * max / 32)),
                               static_cast<uint16_t>(std::min(max, g * max / 32)),
                               static_cast<uint16_t>(std::min(max, r * max / 32))});
    return out;
}

inline int ColorConvMaxDifference(const _KROZPIXEL48& a, const _KROZPIXEL48& b)
{
    return std::max({std::abs(a.b - b.b), std::abs(a.g - b.g), std::abs(a.r - b.r)});
}
