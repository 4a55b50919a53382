#include "KroZColorChart.h"

#include <cmath>
#include <cstdio>

#include "KroZColorCIE.h"
#include "KroZColorSpectre.h"
#include "KroZMath.h"
#include "KroZStatus.h"

namespace {

constexpr int kPatches = 24;
// Index of D65 among the standard illuminants.
constexpr int32_t kIlluminantD65 = 5;
// The second of the six neutrals (18 to 23) serves as the reference white.
constexpr int kWhitePatch = 19;

// Weights with the white-balance flag, and without it; patches 18 to 23 share the last entry.
constexpr double kFactForWB[19] = {5, 5, 20, 5, 5, 5, 20, 0.01, 0.01, 0.01, 0.01, 10, 0.01, 0.01, 0.01, 1, 0.01, 0.01, 1};
constexpr double kFactForCCM[19] = {0.7785, 1,      0.6944, 1,      0.8789, 0.5625, 0.8789, 0.5102, 0.6973, 0.8789,
                                    1,      0.8789, 0.4305, 0.5625, 1.3946, 0.8789, 0.5102, 0.6973, 1};

KroZVector3 Scaled(const _KROZVECTOR3& v, double f)
{
    return KroZVector3(v) * f;
}

// XYZ of a reflectance under the light.
int16_t ReflectedXYZ(_KROZVECTOR3* out, KroZColorSpectreObject& object, const KroZColorSpectreLight& light)
{
    KroZColorSpectreObject product;
    int16_t status = KroZColorSpectreBasicFunctions::Mul(product, object, light);
    if (status == KROZ_OK)
        status = KroZColorSpectreBasicFunctions::XYZ(*out, product);
    return status;
}

// The patch's chromaticity pulled toward the skin hue by blend, Y kept.
int16_t BlendSkin(_KROZVECTOR3* xyz, const KroZColorSpectreLight& light, const _KROZVECTOR2& lightUV, double blend)
{
    KroZColorSpectreObject skin;
    _KROZVECTOR3 skinXYZ;
    int16_t status = KroZColorSpectreBasicFunctions::SetHb(skin);
    if (status == KROZ_OK)
        status = ReflectedXYZ(&skinXYZ, skin, light);
    _KROZVECTOR2 skinXY, skinUV, skinCH, ownXY, ownUV, ownCH, movedUV, movedXY;
    if (status == KROZ_OK)
        status = KroZColorCIE::XYZ2xy(&skinXY, skinXYZ);
    if (status == KROZ_OK)
        status = KroZColorCIE::xy2uv1976(&skinUV, skinXY);
    if (status == KROZ_OK)
        status = KroZColorCIE::uv2ch(&skinCH, skinUV, lightUV);
    if (status == KROZ_OK)
        status = KroZColorCIE::XYZ2xy(&ownXY, *xyz);
    if (status == KROZ_OK)
        status = KroZColorCIE::xy2uv1976(&ownUV, ownXY);
    if (status == KROZ_OK)
        status = KroZColorCIE::uv2ch(&ownCH, ownUV, lightUV);
    if (status == KROZ_OK)
        status = KroZColorCIE::ch2uv(&movedUV, KroZVector2(ownCH.x, skinCH.y), lightUV);
    if (status == KROZ_OK)
        status = KroZColorCIE::uv2xy1976(&movedXY, movedUV);
    if (status != KROZ_OK)
        return status;
    const double x = (1.0 - blend) * ownXY.x + blend * movedXY.x;
    const double y = (1.0 - blend) * ownXY.y + blend * movedXY.y;
    return KroZColorCIE::xyY2XYZ(xyz, KroZVector3(x, y, xyz->v[1]));
}

// (du, dv, dY) in CIE 1960 u, v and Y.
int16_t Adjust(_KROZVECTOR3* xyz, const _KROZVECTOR4& a)
{
    _KROZVECTOR3 uvY;
    int16_t status = KroZColorCIE::XYZ2uvY(&uvY, *xyz);
    if (status != KROZ_OK)
        return status;
    uvY.v[0] += a.v[0];
    uvY.v[1] += a.v[1];
    uvY.v[2] += a.v[2];
    return KroZColorCIE::uvY2XYZ(xyz, uvY);
}

}  // namespace

int16_t KroZColorChart::SetMacbeth24(const KroZColorSpectreLight& light, unsigned char bAdapt,
                                     unsigned char bWhiteBalance, const _KROZVECTOR4* adjust, double skinBlend)
{
    _KROZVECTOR3 lightXYZ;
    int16_t status = KroZColorSpectreBasicFunctions::XYZ(lightXYZ, light);
    if (status != KROZ_OK)
        return status;
    _KROZVECTOR2 lightXY, lightUV;
    if ((status = KroZColorCIE::XYZ2xy(&lightXY, lightXYZ)) != KROZ_OK ||
        (status = KroZColorCIE::xy2uv1976(&lightUV, lightXY)) != KROZ_OK)
        return status;
    if (!(lightXYZ.v[1] > 0.0))
        return KROZ_ERR_FAILED;
    char name[64];
    double kelvin = 0.0, duv = 0.0;
    const double a = KroZMath::m_allowance;
    // The temperature needs the locus tables; a failure to build them names the light by xy.
    KroZColorCIE::Init();
    if (KroZColorCIE::xy2Kelvin(&kelvin, lightXY, &duv) == KROZ_OK && kelvin >= 2000.0 - a && kelvin <= 99999.0 + a &&
        duv >= -0.15 - a && duv <= 0.15 + a)
        std::snprintf(name, sizeof name, "Macbeth - %5.0fK%+6.4fC", kelvin, duv);
    else
        std::snprintf(name, sizeof name, "Macbeth - xy=%8.6f,%8.6f", lightXY.x, lightXY.y);

    std::vector<KroZColorPatch> patches;
    try {
        patches.assign(kPatches, KroZColorPatch());
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    KroZColorSpectreLight d65;
    _KROZVECTOR3 d65XYZ;
    if ((status = KroZColorSpectreBasicFunctions::SetStandardIlluminant(d65, kIlluminantD65)) != KROZ_OK ||
        (status = KroZColorSpectreBasicFunctions::XYZ(d65XYZ, d65)) != KROZ_OK)
        return status;
    if (!(d65XYZ.v[1] > 0.0))
        return KROZ_ERR_FAILED;
    const KroZVector3 d65White = Scaled(d65XYZ, 100.0 / d65XYZ.v[1]);
    const double f = 100.0 / lightXYZ.v[1];
    const KroZVector3 lightWhite = Scaled(lightXYZ, f);
    auto adapt = [&](_KROZVECTOR3* xyz) {
        return bAdapt != 0 ? KroZColorCIE::CalcColorAdaptation(xyz, KroZVector3(*xyz), d65White, lightWhite)
                           : int16_t(KROZ_OK);
    };

    // Reference white: patch 19 under the light.
    KroZColorSpectreObject object;
    _KROZVECTOR3 white;
    if ((status = KroZColorSpectreBasicFunctions::SetMacbeth(object, kWhitePatch)) != KROZ_OK ||
        (status = ReflectedXYZ(&white, object, light)) != KROZ_OK)
        return status;
    white = Scaled(white, f);
    if ((status = adapt(&white)) != KROZ_OK)
        return status;
    KroZColorChart next(*this);
    KroZMatrix3 n;
    if ((status = next.SetReferenceWhite(white, &n)) != KROZ_OK)
        return status;

    for (int i = 0; i < kPatches; ++i) {
        KroZColorPatch& p = patches[size_t(i)];
        const int c = i % 6, r = i / 6;
        p.m_Rect.left = 1644 + c * 758 / 5;
        p.m_Rect.right = p.m_Rect.left + 60;
        p.m_Rect.top = 1625 + r * 448 / 3;
        p.m_Rect.bottom = p.m_Rect.top + 60;
        _KROZVECTOR3 xyz;
        if ((status = KroZColorSpectreBasicFunctions::SetMacbeth(object, i)) != KROZ_OK ||
            (status = ReflectedXYZ(&xyz, object, light)) != KROZ_OK)
            return status;
        xyz = Scaled(xyz, f);
        if (i < 2 && skinBlend > 0.0 && (status = BlendSkin(&xyz, light, lightUV, skinBlend)) != KROZ_OK)
            return status;
        if ((status = adapt(&xyz)) != KROZ_OK)
            return status;
        const int row = i < 18 ? i : 18;
        p.m_Weight = (bWhiteBalance != 0 ? kFactForWB : kFactForCCM)[row];
        if (adjust != nullptr && i <= 17) {
            if ((status = Adjust(&xyz, adjust[i])) != KROZ_OK)
                return status;
            p.m_Weight *= adjust[i].v[3];
        }
        for (int j = 0; j < 3; ++j)
            p.m_Target.v[j] = xyz.v[0] * n.v[0].v[j] + xyz.v[1] * n.v[1].v[j] + xyz.v[2] * n.v[2].v[j];
        p.m_bGray = i > 17 ? 1 : 0;
    }
    next.m_Patches.swap(patches);
    next.m_Name = KroZString(name);
    next.m_bColorimetric = 1;
    next.m_ChartRect = {1606, 1588, 2494, 2197};
    *this = next;
    return KROZ_OK;
}
