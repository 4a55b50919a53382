#include "KroZColorCIE.h"

#include "KroZColorCIEMath.h"

#include <cmath>

using namespace KroZColorCIEMath;

namespace {

// The engine's lightness constants. kappa is not 24389/27: its own value decides the branches
// of stored data, so it and the thresholds derived from it stay exactly as they are.
constexpr double kKappa = 903.296295513077;
constexpr double kLightnessThreshold = 0.008856;
constexpr double kInverseLightnessThreshold = 7.9995919930638095;  // kKappa * 0.008856
constexpr double kLabSlope = 7.78703703028514;                     // kKappa / 116
constexpr double kLabOffset = 16.0 / 116.0;
constexpr double kInverseLabThreshold = 0.2068930344229638;        // cbrt(0.008856)

double LabF(double t) { return t > kLightnessThreshold ? std::cbrt(t) : kLabSlope * t + kLabOffset; }

double LabFInverse(double f) { return f > kInverseLabThreshold ? f * f * f : (f - kLabOffset) / kLabSlope; }

// Lab and Luv divide by the white; a white without one of its components is refused rather
// than turned into infinities.
bool IsUsableWhite(const _KROZVECTOR3& white)
{
    return !IsZero(white.v[0]) && !IsZero(white.v[1]) && !IsZero(white.v[2]);
}

} // namespace

const _KROZVECTOR2 KroZColorCIE::m_StandardIlluminantTbl[7] = {
    {0.4476, 0.4074},      // A
    {0.3484, 0.3516},      // B
    {0.3101, 0.3163},      // C
    {0.345703, 0.358538},  // D50
    {0.3324, 0.3474},      // D55
    {0.3127, 0.3290},      // D65
    {0.2990, 0.3149},      // D75
};

int16_t KroZColorCIE::GetxyStandardIlluminant(_KROZVECTOR2* out, _STANDARD_ILLUMINANT illuminant)
{
    if (out == nullptr || illuminant < ILLUMINANT_A || illuminant > ILLUMINANT_D75)
        return -1;
    *out = m_StandardIlluminantTbl[illuminant];
    return 0;
}

int16_t KroZColorCIE::XYZ2xy(_KROZVECTOR2* out, const _KROZVECTOR3& xyz)
{
    if (out == nullptr)
        return -1;
    *out = Chromaticity(xyz);
    return 0;
}

int16_t KroZColorCIE::XYZ2xyY(_KROZVECTOR3* out, const _KROZVECTOR3& xyz)
{
    if (out == nullptr)
        return -1;
    const KroZVector2 xy = Chromaticity(xyz);
    *out = KroZVector3(xy.x, xy.y, xyz.v[1]);
    return 0;
}

int16_t KroZColorCIE::xyY2XYZ(_KROZVECTOR3* out, const _KROZVECTOR3& xyY)
{
    if (out == nullptr)
        return -1;
    const double x = xyY.v[0];
    const double y = xyY.v[1];
    const double luminance = xyY.v[2];
    if (IsZero(y)) {
        if (!IsZero(luminance))
            return -1;
        *out = KroZVector3();
        return 0;
    }
    const double f = luminance / y;
    *out = KroZVector3(x * f, luminance, (1.0 - x - y) * f);
    return 0;
}

int16_t KroZColorCIE::xy2uv(_KROZVECTOR2* out, const _KROZVECTOR2& xy)
{
    _KROZVECTOR2 uv;
    if (out == nullptr || !FromXy(&uv, xy, 6.0))
        return -1;
    *out = uv;
    return 0;
}

int16_t KroZColorCIE::uv2xy(_KROZVECTOR2* out, const _KROZVECTOR2& uv)
{
    _KROZVECTOR2 xy;
    if (out == nullptr || !FromUv(&xy, uv))
        return -1;
    *out = xy;
    return 0;
}

int16_t KroZColorCIE::xy2uv1976(_KROZVECTOR2* out, const _KROZVECTOR2& xy)
{
    _KROZVECTOR2 uv;
    if (out == nullptr || !FromXy(&uv, xy, 9.0))
        return -1;
    *out = uv;
    return 0;
}

int16_t KroZColorCIE::uv2xy1976(_KROZVECTOR2* out, const _KROZVECTOR2& uv)
{
    _KROZVECTOR2 xy;
    if (out == nullptr || !FromUv1976(&xy, uv))
        return -1;
    *out = xy;
    return 0;
}

namespace {

int16_t XyYToUvY(_KROZVECTOR3* out, const _KROZVECTOR2& xy, double luminance, double vScale)
{
    _KROZVECTOR2 uv;
    if (out == nullptr || !FromXy(&uv, xy, vScale))
        return -1;
    *out = KroZVector3(uv.x, uv.y, luminance);
    return 0;
}

} // namespace

int16_t KroZColorCIE::XYZ2uvY(_KROZVECTOR3* out, const _KROZVECTOR3& xyz)
{
    return XyYToUvY(out, Chromaticity(xyz), xyz.v[1], 6.0);
}

int16_t KroZColorCIE::XYZ2uvY1976(_KROZVECTOR3* out, const _KROZVECTOR3& xyz)
{
    return XyYToUvY(out, Chromaticity(xyz), xyz.v[1], 9.0);
}

int16_t KroZColorCIE::xyY2uvY1976(_KROZVECTOR3* out, const _KROZVECTOR3& xyY)
{
    return XyYToUvY(out, KroZVector2(xyY.v[0], xyY.v[1]), xyY.v[2], 9.0);
}

int16_t KroZColorCIE::uvY2XYZ(_KROZVECTOR3* out, const _KROZVECTOR3& uvY)
{
    _KROZVECTOR2 xy;
    if (out == nullptr || !FromUv(&xy, KroZVector2(uvY.v[0], uvY.v[1])))
        return -1;
    return xyY2XYZ(out, KroZVector3(xy.x, xy.y, uvY.v[2]));
}

int16_t KroZColorCIE::uvY2XYZ1976(_KROZVECTOR3* out, const _KROZVECTOR3& uvY)
{
    _KROZVECTOR2 xy;
    if (out == nullptr || !FromUv1976(&xy, KroZVector2(uvY.v[0], uvY.v[1])))
        return -1;
    return xyY2XYZ(out, KroZVector3(xy.x, xy.y, uvY.v[2]));
}

double KroZColorCIE::CalcL(double yRatio)
{
    return yRatio > kLightnessThreshold ? 116.0 * std::cbrt(yRatio) - 16.0 : kKappa * yRatio;
}

double KroZColorCIE::CalcY_Yn(double lightness)
{
    if (lightness > kInverseLightnessThreshold) {
        const double f = (lightness + 16.0) / 116.0;
        return f * f * f;
    }
    return lightness / kKappa;
}

int16_t KroZColorCIE::XYZ2LAB(_KROZVECTOR3* out, const _KROZVECTOR3& xyz, const _KROZVECTOR3& white)
{
    if (out == nullptr || !IsUsableWhite(white))
        return -1;
    const double ty = xyz.v[1] / white.v[1];
    const double fy = LabF(ty);
    *out = KroZVector3(CalcL(ty), 500.0 * (LabF(xyz.v[0] / white.v[0]) - fy), 200.0 * (fy - LabF(xyz.v[2] / white.v[2])));
    return 0;
}

int16_t KroZColorCIE::LAB2XYZ(_KROZVECTOR3* out, const _KROZVECTOR3& lab, const _KROZVECTOR3& white)
{
    if (out == nullptr || !IsUsableWhite(white))
        return -1;
    const double lightness = lab.v[0];
    const double fy = (lightness + 16.0) / 116.0;
    const double yRatio = lightness > kInverseLightnessThreshold ? fy * fy * fy : lightness / kKappa;
    const double fx = fy + lab.v[1] / 500.0;
    const double fz = fy - lab.v[2] / 200.0;
    *out = KroZVector3(white.v[0] * LabFInverse(fx), white.v[1] * yRatio, white.v[2] * LabFInverse(fz));
    return 0;
}

int16_t KroZColorCIE::XYZ2LUV(_KROZVECTOR3* out, const _KROZVECTOR3& xyz, const _KROZVECTOR3& white)
{
    _KROZVECTOR2 uv;
    _KROZVECTOR2 uvWhite;
    if (out == nullptr || !IsUsableWhite(white) || !FromXy(&uv, Chromaticity(xyz), 9.0) ||
        !FromXy(&uvWhite, Chromaticity(white), 9.0))
        return -1;
    const double lightness = CalcL(xyz.v[1] / white.v[1]);
    *out = KroZVector3(lightness, 13.0 * lightness * (uv.x - uvWhite.x), 13.0 * lightness * (uv.y - uvWhite.y));
    return 0;
}

int16_t KroZColorCIE::LUV2XYZ(_KROZVECTOR3* out, const _KROZVECTOR3& luv, const _KROZVECTOR3& white)
{
    if (out == nullptr || !IsUsableWhite(white))
        return -1;
    const double lightness = luv.v[0];
    if (lightness <= 0.0 || IsZero(lightness)) {
        *out = KroZVector3();
        return 0;
    }
    _KROZVECTOR2 uvWhite;
    if (!FromXy(&uvWhite, Chromaticity(white), 9.0))
        return -1;
    const double yRatio = CalcY_Yn(lightness);
    const KroZVector2 uv(luv.v[1] / (13.0 * lightness) + uvWhite.x, luv.v[2] / (13.0 * lightness) + uvWhite.y);
    _KROZVECTOR2 xy;
    if (!FromUv1976(&xy, uv))
        return -1;
    return xyY2XYZ(out, KroZVector3(xy.x, xy.y, white.v[1] * yRatio));
}

int16_t KroZColorCIE::uv2ch(_KROZVECTOR2* out, const _KROZVECTOR2& uv, const _KROZVECTOR2& centre)
{
    if (out == nullptr)
        return -1;
    const double du = uv.x - centre.x;
    const double dv = uv.y - centre.y;
    const double chroma = std::sqrt(du * du + dv * dv);
    double hue = 0.0;
    if (chroma != 0.0) {
        hue = std::atan2(dv, du);
        if (hue < 0.0)
            hue += 2.0 * M_PI;
        if (hue >= 2.0 * M_PI)  // a tiny negative angle rounds up to a full turn
            hue = 0.0;
    }
    *out = {chroma, hue};
    return 0;
}

int16_t KroZColorCIE::ch2uv(_KROZVECTOR2* out, const _KROZVECTOR2& ch, const _KROZVECTOR2& centre)
{
    if (out == nullptr)
        return -1;
    *out = {centre.x + ch.x * std::cos(ch.y), centre.y + ch.x * std::sin(ch.y)};
    return 0;
}
