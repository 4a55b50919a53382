#include "KroZColorConvShared.h"

#include <algorithm>
#include <cmath>

#include "KroZMath.h"

namespace {

uint16_t RoundToWord(double v)
{
    const double r = std::floor(v + 0.5);
    if (!(r > 0.0))
        return 0;
    return r >= 65535.0 ? 65535 : static_cast<uint16_t>(r);
}

}  // namespace

bool KroZColorConvShared::SameWhiteLevel(double stored, int whiteLevel)
{
    return std::fabs(stored - whiteLevel) <= std::fabs(static_cast<double>(whiteLevel)) * KroZMath::m_allowance;
}

int32_t KroZColorConvShared::ForwardTableSize(double whiteY)
{
    const double n = std::ceil(8.0 * whiteY - KroZMath::m_allowance);
    if (!(n > 0.0))
        return 0;
    return n >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(n);
}

_KROZVECTOR3 KroZColorConvShared::InitialWhitePoint()
{
    _KROZVECTOR2 primaries[3];
    _KROZVECTOR2 white;
    KroZColorCIE::GetsRGB(primaries, &white);
    return _KROZVECTOR3{{white.x, white.y, 0.0}};
}

_KROZVECTOR3 KroZColorConvShared::WhiteXYZ(double whiteY)
{
    _KROZVECTOR2 primaries[3];
    _KROZVECTOR2 white;
    KroZColorCIE::GetsRGB(primaries, &white);
    _KROZVECTOR3 xyz{{0.0, 0.0, 0.0}};
    KroZColorCIE::xyY2XYZ(&xyz, _KROZVECTOR3{{white.x, white.y, whiteY}});
    return xyz;
}

uint16_t KroZColorConvShared::LightnessEntry(int32_t i, double whiteY)
{
    const double t = i * (1.0 / (4.0 * whiteY));
    const double l = t > 0.008856 ? (116.0 * std::pow(t, 1.0 / 3.0) - 16.0) * 256.0 : t * 231243.8516513477;
    return RoundToWord(l);
}

uint16_t KroZColorConvShared::ReverseYEntry(int32_t i, double whiteY)
{
    const double lightness = i / 256.0;
    double g;
    if (lightness > 7.9995919930638095) {
        const double f = (lightness + 16.0) / 116.0;
        g = f * f * f;
    } else {
        g = lightness / 903.296295513077;
    }
    return RoundToWord(whiteY * g);
}

KROZSTATUS KroZColorConvShared::FormMatrix(const _KROZVECTOR2* primaries, const _KROZMATRIX3& current,
                                           _KROZMATRIX3* pM, _KROZMATRIX3* pInverse, bool* pbChanged)
{
    *pbChanged = false;
    _KROZVECTOR2 srgb[3];
    _KROZVECTOR2 white;
    KroZColorCIE::GetsRGB(srgb, &white);
    KroZMatrix3 candidate;
    const KROZSTATUS status = KroZColorCIE::CalcvRGB2XYZMatrix(&candidate, primaries, white, 0);
    if (status != KROZ_OK)
        return status;
    // Singular (or not a number) is refused before the comparison: coinciding primaries give
    // the zero matrix, which a fresh converter would otherwise take as unchanged.
    if (!(std::fabs(candidate.Det()) > KroZMath::m_allowance))
        return KROZ_ERR_SINGULAR;
    bool bSame = true;
    for (int c = 0; c < 3; ++c)
        bSame = bSame && KroZVector3(candidate.v[c]).IsSameAllowance(current.v[c]);
    if (bSame)
        return KROZ_OK;
    _KROZMATRIX3 inverse;
    if (candidate.Rev(&inverse) != KROZ_OK)
        return KROZ_ERR_SINGULAR;
    *pM = candidate;
    *pInverse = inverse;
    *pbChanged = true;
    return KROZ_OK;
}
