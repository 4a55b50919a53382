#include "KroZ3DPlaneEquation.h"

namespace {

// Edge S + s*D against edge T + t*E in the coordinate plane (p, q); false when that projection
// of the two directions is degenerate.
bool SolveProjected(const KroZ3DLine& a, const KroZ3DLine& b, int p, int q, double* s, double* t)
{
    const KroZVector3& d = a.m_vecDir;
    const KroZVector3& e = b.m_vecDir;
    const double det = d.v[q] * e.v[p] - d.v[p] * e.v[q];
    if (det == 0.0)
        return false;
    const KroZVector3 r = b.m_vecStart - a.m_vecStart;
    *s = (e.v[p] * r.v[q] - r.v[p] * e.v[q]) / det;
    *t = (d.v[p] * r.v[q] - r.v[p] * d.v[q]) / det;
    return true;
}

bool EdgesCross(const KroZ3DLine& a, const KroZ3DLine& b)
{
    static constexpr int kProjections[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    double s = 0.0;
    double t = 0.0;
    for (const auto& axes : kProjections) {
        if (SolveProjected(a, b, axes[0], axes[1], &s, &t))
            return s > 0.0 && s < 1.0 && t > 0.0 && t < 1.0;
    }
    return false;
}

} // namespace

int KroZ3DPlaneEquation::CalcEquation(const KroZVector3& p0, const KroZVector3& p1, const KroZVector3& p2, int i0,
                                      int i1, int i2)
{
    const KroZVector3 n = (p1 - p0).Cross(p2 - p0);
    m_dA = n.v[0];
    m_dB = n.v[1];
    m_dC = n.v[2];
    m_dD = KroZ3DDet(p0, p1, p2);
    if (m_dA == 0.0 && m_dB == 0.0 && m_dC == 0.0 && m_dD == 0.0)
        return 1;
    m_line[0].CalcEquation(p0, p1, i0, i1);
    m_line[1].CalcEquation(p1, p2, i1, i2);
    m_line[2].CalcEquation(p2, p0, i2, i0);
    m_nIndex[0] = i0;
    m_nIndex[1] = i1;
    m_nIndex[2] = i2;
    return 0;
}

double KroZ3DPlaneEquation::CalcEquValue(const KroZVector3& p) const
{
    return m_dA * p.v[0] + m_dB * p.v[1] + m_dC * p.v[2] - m_dD;
}

int KroZ3DPlaneEquation::CalcUpDown(const KroZVector3& p) const
{
    const double value = CalcEquValue(p);
    if (value > 0.0)
        return 1;
    return value == 0.0 ? 0 : -1;
}

int KroZ3DPlaneEquation::IsCross(const KroZVector3& p1, const KroZVector3& p2, const KroZVector3& p3,
                                 const KroZVector3& p4) const
{
    const int s1 = CalcUpDown(p1);
    const int s2 = CalcUpDown(p2);
    const int s3 = CalcUpDown(p3);
    const int s4 = CalcUpDown(p4);
    if (s1 == 0 && s2 == 0 && s3 == 0 && s4 == 0)
        return -1000;
    if ((s1 > 0 && s2 > 0 && s3 > 0 && s4 > 0) || (s1 < 0 && s2 < 0 && s3 < 0 && s4 < 0))
        return -1;
    if (s1 == 0 && s2 == 0 && s3 == 0)
        return 13;
    if (s1 == 0 && s2 == 0 && s4 == 0)
        return 12;
    if (s1 == 0 && s3 == 0 && s4 == 0)
        return 11;
    if (s2 == 0 && s3 == 0 && s4 == 0)
        return 10;
    return 1;
}

int KroZ3DPlaneEquation::IsCrossPoint(const KroZ3DLine& line, double* t) const
{
    const KroZVector3 n = Normal();
    const double den = n.Dot(line.m_vecDir);
    if (den != 0.0) {
        *t = (m_dD - n.Dot(line.m_vecStart)) / den;
        return 1;
    }
    return n.Dot(line.m_vecStart) - m_dD == 0.0 ? 0 : -1;
}

int KroZ3DPlaneEquation::CompareEqu(const KroZ3DPlaneEquation& other) const
{
    for (const KroZ3DLine& mine : m_line) {
        for (const KroZ3DLine& theirs : other.m_line) {
            if (EdgesCross(mine, theirs))
                return 1;
        }
    }
    return 0;
}
