#pragma once
// A pixel transform over Little CMS for the tiled-conversion tests and benchmarks: sRGB to
// Adobe RGB (1998)-like primaries in the engine's pixel layouts (B, G, R, A and 16-bit B, G, R).
// The tests compare what it does on tiles with cmsDoTransform on the same pixels.

#include <lcms2.h>

#include "KroZcmsTransform.h"

class LcmsPixelTransform : public KroZcmsTransform {
public:
    using KroZcmsTransform::Translate;

    LcmsPixelTransform()
    {
        cmsHPROFILE source = cmsCreate_sRGBProfile();
        cmsCIExyY const white{0.3127, 0.3290, 1.0};
        cmsCIExyYTRIPLE const primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        cmsHPROFILE dest = cmsCreateRGBProfile(&white, &primaries, curves);
        m_8 = cmsCreateTransform(source, TYPE_BGRA_8, dest, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        m_48 = cmsCreateTransform(source, TYPE_BGR_16, dest, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsFreeToneCurve(gamma);
        cmsCloseProfile(source);
        cmsCloseProfile(dest);
    }
    ~LcmsPixelTransform() override
    {
        cmsDeleteTransform(m_8);
        cmsDeleteTransform(m_48);
    }

    int16_t Create(KroZcmsProfile*, KroZcmsProfile*, COLOR_XFER_MODE, unsigned char, KroYPathSpecA const*,
                   unsigned int) override
    {
        return -1;
    }
    bool IsValid() const override { return m_8 != nullptr && m_48 != nullptr; }
    void DeleteObject() override {}
    bool TranslateColor(KroZcmsPixelBridge&, KroZcmsPixelBridge const&) const override { return false; }
    bool Translate(_KROZPIXEL24 const*, _KROZPIXEL24*, unsigned) const override { return false; }
    bool Translate(_KROZPIXEL32 const* pSource, _KROZPIXEL32* pDest, unsigned count) const override
    {
        cmsDoTransform(m_8, pSource, pDest, count);
        return true;
    }
    bool Translate(_KROZPIXEL48 const* pSource, _KROZPIXEL32* pDest, unsigned count) const override
    {
        cmsDoTransform(m_48, pSource, pDest, count);
        return true;
    }
    bool Translate(_KROZPIXEL48 const*, _KROZPIXEL48*, unsigned) const override { return false; }

    cmsHTRANSFORM m_8 = nullptr;
    cmsHTRANSFORM m_48 = nullptr;
};
