#include "KroZDistortion.h"

#include "KroZMath.h"

#include <cmath>

double KroZDistortion::DistortionFunc(double rho) const
{
    return rho;
}

double KroZDistortion2::DistortionFunc(double rho) const
{
    return rho * m_k + m_c;
}

KROZSTATUS KroZDistortion2::SetMapping(const _KROZVECTOR2& center, const _KROZVECTOR2* pair1, const _KROZVECTOR2* pair2)
{
    if (pair1 == nullptr || pair2 == nullptr)
        return KROZ_ERR_INVALID_ARG;
    const KroZVector2 c(center);
    const KroZVector2 a1 = KroZVector2(pair1[0]) - c;
    const KroZVector2 b1 = KroZVector2(pair1[1]) - c;
    const KroZVector2 a2 = KroZVector2(pair2[0]) - c;
    const KroZVector2 b2 = KroZVector2(pair2[1]) - c;
    const double p1 = a1.Dot(a1);
    const double s1 = std::sqrt(p1);
    if (!(std::fabs(s1) > KroZMath::m_allowance))
        return -1;
    const double p2 = a2.Dot(a2);
    const double s2 = std::sqrt(p2);
    if (!(std::fabs(s2) > KroZMath::m_allowance))
        return -1;
    if (!(std::fabs(p1 - p2) > KroZMath::m_allowance))
        return -1;
    const double r1 = b1.Length() / s1;
    const double r2 = b2.Length() / s2;
    m_Center = center;
    m_k = (r1 - r2) / (p1 - p2);
    m_c = r1 - p1 * m_k;
    return KROZ_OK;
}

double KroZDistortionPolyLine::DistortionFunc(double rho) const
{
    return m_PolyLine.Convert(rho, 0);
}

void KroZDistortionPolyLine::SetPolyLine(const KroZCnvPolyLine& curve)
{
    m_PolyLine = curve;
}
