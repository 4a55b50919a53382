#include "KroZSpline2.h"

#include <climits>
#include <cmath>

void KroZSpline2::EnterTwoPoint(double x0, double y0, double x1, double y1)
{
    m_bTwoPoint = 1;
    m_dX0 = x0;
    m_dY0 = y0;
    m_dX1 = x1;
    m_dY1 = y1;
    m_bNextPending = 0;
    m_dLength = calcTotalLength();
}

int KroZSpline2::Init(int n, const double* x, const double* y, double step, int count)
{
    if (n == 2 && x != nullptr && y != nullptr) {
        EnterTwoPoint(x[0], y[0], x[1], y[1]);
        return 2;
    }
    m_bTwoPoint = 0;
    return n == 2 ? 0 : KroZSpline::Init(n, x, y, step, count);
}

int KroZSpline2::Init(const KroZPolygon2& polygon, double step, int count)
{
    if (polygon.GetNum() == 2) {
        const _KROZVECTOR2 p0 = polygon.Get(0);
        const _KROZVECTOR2 p1 = polygon.Get(1);
        EnterTwoPoint(p0.x, p0.y, p1.x, p1.y);
        return 2;
    }
    m_bTwoPoint = 0;
    return KroZSpline::Init(polygon, step, count);
}

bool KroZSpline2::Init(int n)
{
    m_bTwoPoint = 0;
    return KroZSpline::Init(n);
}

int KroZSpline2::Init2(int n, const double* x, const double* y, double step, int count)
{
    m_bTwoPoint = 0;
    return KroZSpline::Init2(n, x, y, step, count);
}

int KroZSpline2::Init2(const KroZPolygon2& polygon, double step, int count)
{
    m_bTwoPoint = 0;
    return KroZSpline::Init2(polygon, step, count);
}

void KroZSpline2::WriteEnd(double px, double py, double* x, double* y, double* dx, double* dy) const
{
    if (x != nullptr)
        *x = px;
    if (y != nullptr)
        *y = py;
    getDelta(dx, dy);
}

bool KroZSpline2::SplineFor(double t, double* x, double* y, double* dx, double* dy) const
{
    if (!m_bTwoPoint)
        return KroZSpline::SplineFor(t, x, y, dx, dy);
    if (!(t >= 0.0 && t <= 1.0))
        return false;
    WriteEnd(m_dX0 + (m_dX1 - m_dX0) * t, m_dY0 + (m_dY1 - m_dY0) * t, x, y, dx, dy);
    return true;
}

bool KroZSpline2::SplineFor(double t, KroZVector2& point, double* dx, double* dy) const
{
    return SplineFor(t, &point.x, &point.y, dx, dy);
}

bool KroZSpline2::GetFirstPoint(double* x, double* y, double* dx, double* dy) const
{
    if (!m_bTwoPoint)
        return KroZSpline::GetFirstPoint(x, y, dx, dy);
    WriteEnd(m_dX0, m_dY0, x, y, dx, dy);
    m_bNextPending = 1;
    return true;
}

bool KroZSpline2::GetFirstPoint(KroZVector2& point, double* dx, double* dy) const
{
    return GetFirstPoint(&point.x, &point.y, dx, dy);
}

bool KroZSpline2::GetNextPoint(double* x, double* y, double* dx, double* dy) const
{
    if (!m_bTwoPoint)
        return KroZSpline::GetNextPoint(x, y, dx, dy);
    if (!m_bNextPending)
        return false;
    WriteEnd(m_dX1, m_dY1, x, y, dx, dy);
    m_bNextPending = 0;
    return true;
}

bool KroZSpline2::GetNextPoint(KroZVector2& point, double* dx, double* dy) const
{
    return GetNextPoint(&point.x, &point.y, dx, dy);
}

int KroZSpline2::GetPointCount() const
{
    if (m_bTwoPoint)
        return 2;
    // No step before the first Init: 1/0 has no count.
    if (!(m_dDelta > 0.0))
        return 0;
    const double count = std::ceil(1.0 / m_dDelta);
    return count < static_cast<double>(INT_MAX) ? static_cast<int>(count) : INT_MAX;
}

double KroZSpline2::GetControlPoint(int i) const
{
    if (!m_bTwoPoint)
        return KroZSpline::GetControlPoint(i);
    return i == 0 ? 0.0 : i == 1 ? 1.0 : -1.0;
}

void KroZSpline2::getDelta(double* dx, double* dy) const
{
    if (dx != nullptr)
        *dx = m_dX1 - m_dX0;
    if (dy != nullptr)
        *dy = m_dY1 - m_dY0;
}

double KroZSpline2::calcTotalLength() const { return std::hypot(m_dX0 - m_dX1, m_dY0 - m_dY1); }

void KroZSpline2::PurgeSplineData() { Delete(); }
