#include "KroZVecLine.h"

#include <cmath>
#include <utility>

void KroZVecLine::SetXYDist(double x, double y)
{
    m_dXDist = x;
    m_dYDist = y;
}

double KroZVecLine::CalcCount(const KroZVector2& a, const KroZVector2& b, uint8_t round, double) const
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double ex = m_dXDist > 0 ? dx * dx / (m_dXDist * m_dXDist) : 0.0;
    const double ey = m_dYDist > 0 ? dy * dy / (m_dYDist * m_dYDist) : 0.0;
    const double s = std::sqrt(ex + ey);
    if (!round)
        return s;
    const double whole = std::floor(s + 0.5);
    return whole >= 1 ? whole : 1.0;
}

int16_t KroZVecLine::SetPoints(KroZPolygon2* points)
{
    m_Points = std::move(*points);
    points->DelAll();
    m_bValidPos = 0;
    m_nSeg = 0;
    return 0;
}

int16_t KroZVecLine::SetPos(int index, const _KROZVECTOR2& point)
{
    if (index > m_Points.GetNum())
        return -1;
    m_Points.Set(index, point);
    return 0;
}

int16_t KroZVecLine::GetPos(KroZVector2* out, short cont)
{
    const int n = m_Points.GetNum();
    if (cont == 0) {
        m_nSeg = 1;
        if (n < 2)
            return -1;
        m_dCount = CalcCount(m_Points.Get(0), m_Points.Get(1), 1);
        m_nStep = m_bIncludeStart ? 0 : 1;
    }
    if (m_nSeg >= n)
        return -1;
    const KroZVector2 a = m_Points.Get(m_nSeg - 1);
    const KroZVector2 b = m_Points.Get(m_nSeg);
    const int64_t k = m_nStep;
    m_nStep = k + 1;
    if (static_cast<double>(k + 1) <= m_dCount) {
        const double t = static_cast<double>(k);
        *out = (k == 0 || m_dCount == 0.0) ? a : KroZVector2(a.x + (b.x - a.x) * t / m_dCount, a.y + (b.y - a.y) * t / m_dCount);
        return 0;
    }
    *out = b;
    ++m_nSeg;
    if (m_nSeg < n) {
        m_dCount = CalcCount(b, m_Points.Get(m_nSeg), 1);
        m_nStep = 1;
        return 0;
    }
    return 1;
}

int16_t KroZVecLine::SetAllPos()
{
    m_Pos.DelAll();
    m_bValidPos = 0;
    KroZVector2 p;
    int16_t status = GetPos(&p, 0);
    m_Pos.InsBottom(p);
    while (status == 0) {
        status = GetPos(&p, 1);
        m_Pos.InsBottom(p);
    }
    m_bValidPos = 1;
    return 0;
}

int16_t KroZVecLine::GetPoints(KroZPolygon2* out)
{
    if (!m_bValidPos)
        SetAllPos();
    *out = m_Pos;
    return 0;
}
