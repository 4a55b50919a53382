#include "KroZ3DPriorityTetrahedron.h"

#include <cmath>

#include "KroZMath.h"

namespace {

bool IsWithin(double x, double y)
{
    const double slack = std::fabs(KroZMath::m_allowance * y);
    return y - slack <= x && x <= y + slack;
}

bool IsOnNeutralAxis(const KroZVector3& p)
{
    return IsWithin(p.v[0], p.v[1]) && IsWithin(p.v[1], p.v[2]);
}

int RatioScore(double r)
{
    if (r >= 0.0 && r <= 0.7)
        return 1;
    if (r <= -0.87 || r >= 0.87)
        return -1;
    return 0;
}

double Ratio(double near1, double near2, double opposite)
{
    return (near1 + near2 - opposite) / (2.0 * std::sqrt(near1 * near2));
}

} // namespace

int KroZ3DPriorityTetrahedron::CalcPriority(const KroZ3DTetrahedronInfo& t)
{
    int priority = 0;
    for (const KroZVector3& vertex : t.m_vec)
        priority += IsOnNeutralAxis(vertex) ? 10 : 0;
    return priority;
}

int KroZ3DPriorityTetrahedron::CalcPriority(const KroZ3DPlaneEquation& tri)
{
    const double l0 = tri.m_line[0].m_vecDir.Length();
    const double l1 = tri.m_line[1].m_vecDir.Length();
    const double l2 = tri.m_line[2].m_vecDir.Length();
    return RatioScore(Ratio(l0, l1, l2)) + RatioScore(Ratio(l2, l1, l0)) + RatioScore(Ratio(l2, l0, l1));
}

double KroZ3DPriorityTetrahedron::CalcPrioritySum(const KroZListTemplate<KroZ3DTetrahedronInfo>& list)
{
    double sum = 0.0;
    const int count = list.GetNum();
    for (int i = 0; i < count; ++i)
        sum += list.Get(i)->m_Value.m_nPriority;
    return sum;
}
