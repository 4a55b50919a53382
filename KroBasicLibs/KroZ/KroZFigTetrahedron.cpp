#include "KroZFigTetrahedron.h"

#include <cmath>

#include "KroZ3DLine.h"

namespace {

constexpr double kTolerance = 1e-8;

bool Between(double x, double a, double b)
{
    return (a <= x && x <= b) || (b <= x && x <= a);
}

bool InEdgeBox(const KroZVector3& p, const KroZVector3& a, const KroZVector3& b)
{
    return Between(p.v[0], a.v[0], b.v[0]) && Between(p.v[1], a.v[1], b.v[1]) && Between(p.v[2], a.v[2], b.v[2]);
}

bool NearZero(double s)
{
    return -kTolerance <= s && s <= kTolerance;
}

} // namespace

KroZVector3 KroZFigTetrahedron::SolveBasis(const KroZVector3& e1, const KroZVector3& e2, const KroZVector3& e3,
                                           double det, const KroZVector3& q)
{
    return {KroZ3DDet(q, e2, e3) / det, KroZ3DDet(e1, q, e3) / det, KroZ3DDet(e1, e2, q) / det};
}

int KroZFigTetrahedron::CalcTriangleInternal3D(const KroZVector3& a, const KroZVector3& b, const KroZVector3& c,
                                               const KroZVector3& p, const KroZVector3& n)
{
    KroZVector3 unit = n;
    const double length = n.Length();
    if (length != 0.0)
        unit = n * (1.0 / length);

    const double s1 = unit.Dot((b - a).Cross(p - a));
    const double s2 = unit.Dot((c - b).Cross(p - b));
    const double s3 = unit.Dot((a - c).Cross(p - c));
    const int zeros = (s1 == 0.0) + (s2 == 0.0) + (s3 == 0.0);
    if (zeros >= 2)
        return 0;
    if (zeros == 1) {
        if (s1 == 0.0)
            return InEdgeBox(p, a, b) ? 0 : -1;
        if (s2 == 0.0)
            return InEdgeBox(p, b, c) ? 0 : -1;
        return InEdgeBox(p, c, a) ? 0 : -1;
    }
    if (NearZero(s1))
        return 10;
    if (NearZero(s2))
        return 11;
    if (NearZero(s3))
        return 12;
    if ((s1 > 0.0 && s2 > 0.0 && s3 > 0.0) || (s1 < 0.0 && s2 < 0.0 && s3 < 0.0))
        return 1;
    return -1;
}

int KroZFigTetrahedron::CalcTetrahedronInternal(const KroZVector3& p0, const KroZVector3& p1, const KroZVector3& p2,
                                                const KroZVector3& p3, const KroZVector3& x, KroZVector3* uvw)
{
    const KroZVector3 e1 = p1 - p0;
    const KroZVector3 e2 = p2 - p0;
    const KroZVector3 e3 = p3 - p0;
    const double det = KroZ3DDet(e1, e2, e3);
    if (det == 0.0)
        return -1000;
    const KroZVector3 c = SolveBasis(e1, e2, e3, det, x - p0);
    *uvw = c;
    const double u = c.v[0];
    const double v = c.v[1];
    const double w = c.v[2];
    // Written as negations so that a NaN coordinate counts as outside.
    if (!(u >= -kTolerance) || !(v >= -kTolerance) || !(w >= -kTolerance))
        return -1;
    const double sum = u + v + w;
    if (!(sum <= 1.0))
        return 2;
    return (u > kTolerance && v > kTolerance && w > kTolerance) ? 1 : 0;
}
