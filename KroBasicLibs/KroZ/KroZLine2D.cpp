#include "KroZLine2D.h"

#include "KroZMath.h"

#include <algorithm>
#include <cmath>

void KroZLine2D::SetPoints(const _KROZVECTOR2& start, const _KROZVECTOR2& end, int32_t type)
{
    m_Start = start;
    m_End = end;
    m_nType = type;
    m_dA = m_dB = m_dNorm = m_dPerpA = 0.0;
    if (start.x != end.x) {
        m_dA = (start.y - end.y) / (start.x - end.x);
        m_dB = start.y - start.x * m_dA;
    }
}

double KroZLine2D::CalcDistance(const KroZVector2& p, KroZVector2* foot, double* overshoot) const
{
    const double x0 = m_Start.x, y0 = m_Start.y, x1 = m_End.x, y1 = m_End.y;
    if ((m_Start - m_End).Length() <= m_Start.Length() * KroZMath::m_allowance) {
        if (foot)
            *foot = m_Start;
        if (overshoot)
            *overshoot = x0 == x1 ? std::fabs(y0 - p.y) : 0.0;
        return (p - m_Start).Length();
    }
    if (m_dNorm == 0.0)
        m_dNorm = std::sqrt(m_dA * m_dA + 1.0);
    if (m_dPerpA == 0.0 && m_dA != 0.0)
        m_dPerpA = -1.0 / m_dA;

    const bool vertical = x0 == x1;
    const bool horizontal = y0 == y1;
    double distance = vertical ? std::fabs(p.x - x0) : std::fabs(p.y - m_dA * p.x - m_dB) / m_dNorm;
    const double c = vertical ? 0.0 : p.y - m_dPerpA * p.x;
    const auto footX = [&] { return horizontal ? p.x : -(m_dB - c) / (m_dA - m_dPerpA); };

    bool projects = false;
    KroZVector2 end(0, 0);
    if (m_nType == kLine) {
        projects = true;
    } else if (m_nType != kSegment) {
        distance = 2147483647.0;
    } else {
        // The inclusive range along the line, and the end on the point's side beyond it.
        const double along = vertical ? p.y : footX();
        const double from = vertical ? y0 : x0;
        const double to = vertical ? y1 : x1;
        projects = std::min(from, to) <= along && along <= std::max(from, to);
        if (!projects) {
            const bool beyondStart = from < to ? along < from : along > from;
            end = beyondStart ? m_Start : m_End;
            distance = (p - end).Length();
        }
    }

    if (foot || overshoot) {
        KroZVector2 perpendicular(0, 0);
        if (overshoot || projects) {
            if (vertical)
                perpendicular = {x0, p.y};
            else if (horizontal)
                perpendicular = {p.x, m_dB};
            else
                perpendicular = {footX(), m_dA * footX() + m_dB};
        }
        if (foot)
            *foot = projects ? perpendicular : end;
        if (overshoot) {
            if (projects)
                *overshoot = 0.0;
            else if (vertical)
                *overshoot = std::fabs(end.y - perpendicular.y);
            else
                *overshoot = std::fabs(end.x - perpendicular.x) * m_dNorm;
        }
    }
    return distance;
}
