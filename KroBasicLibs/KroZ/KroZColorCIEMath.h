#pragma once
// Arithmetic shared by the sources of KroZColorCIE: the zero test, the chromaticity of a
// tristimulus value and the projective maps between xy, uv and u'v'.

#include "KroZMath.h"
#include "KroZMatrix3.h"
#include "KroZVector2.h"

#include <cmath>

namespace KroZColorCIEMath {

inline bool IsZero(double v) { return std::fabs(v) <= KroZMath::m_allowance; }

// (X, Y) / (X + Y + Z); a sum that counts as zero has no hue and takes the equal-energy point.
inline KroZVector2 Chromaticity(const _KROZVECTOR3& xyz)
{
    const double s = xyz.v[0] + xyz.v[1] + xyz.v[2];
    if (IsZero(s))
        return {1.0 / 3.0, 1.0 / 3.0};
    return {xyz.v[0] / s, xyz.v[1] / s};
}

// xy to uv (vScale 6) or u'v' (vScale 9); false when -2x + 12y + 3 counts as zero.
inline bool FromXy(_KROZVECTOR2* out, const _KROZVECTOR2& xy, double vScale)
{
    const double d = -2.0 * xy.x + 12.0 * xy.y + 3.0;
    if (IsZero(d))
        return false;
    const double r = 1.0 / d;
    *out = {4.0 * xy.x * r, vScale * xy.y * r};
    return true;
}

// uv to xy; false when u - 4v + 2 counts as zero.
inline bool FromUv(_KROZVECTOR2* out, const _KROZVECTOR2& uv)
{
    const double e = uv.x - 4.0 * uv.y + 2.0;
    if (IsZero(e))
        return false;
    const double r = 1.0 / e;
    *out = {1.5 * uv.x * r, uv.y * r};
    return true;
}

// u'v' to xy; false when 3u' - 8v' + 6 counts as zero.
inline bool FromUv1976(_KROZVECTOR2* out, const _KROZVECTOR2& uv)
{
    const double e = 3.0 * uv.x - 8.0 * uv.y + 6.0;
    if (IsZero(e))
        return false;
    const double r = 1.0 / e;
    *out = {4.5 * uv.x * r, 2.0 * uv.y * r};
    return true;
}

inline KroZVector3 Diagonal(const KroZMatrix3& m) { return {m.At(0, 0), m.At(1, 1), m.At(2, 2)}; }

inline KroZMatrix3 DiagonalMatrix(double a, double b, double c)
{
    KroZMatrix3 m;
    m.At(0, 0) = a;
    m.At(1, 1) = b;
    m.At(2, 2) = c;
    return m;
}

} // namespace KroZColorCIEMath
