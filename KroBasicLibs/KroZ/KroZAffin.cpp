#include "KroZAffin.h"

#include "KroZMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Element in row i, column j of this class's row reading.
double& Row(KroZMatrix3& m, int i, int j) { return m.v[i].v[j]; }
double Row(const KroZMatrix3& m, int i, int j) { return m.v[i].v[j]; }

// The row-reading product a * b, which is b * a in KroZMatrix3's column reading.
KroZMatrix3 RowProduct(const KroZMatrix3& a, const KroZMatrix3& b)
{
    return b * a;
}

// The row vector (p.x, p.y, 1) times m.
KroZVector3 RowTimes(const _KROZVECTOR2& p, const KroZMatrix3& m)
{
    return m * KroZVector3(p.x, p.y, 1.0);
}

KroZMatrix3 RowsOf(const KroZVector2* pts)
{
    KroZMatrix3 m;
    for (int i = 0; i < 3; ++i)
        m.v[i] = {{pts[i].x, pts[i].y, 1.0}};
    return m;
}

_KROZVECTOR2 Project(const KroZMatrix3& m, double x, double y)
{
    const double w = x * Row(m, 0, 2) + y * Row(m, 1, 2) + Row(m, 2, 2);
    return {(x * Row(m, 0, 0) + y * Row(m, 1, 0) + Row(m, 2, 0)) / w,
            (x * Row(m, 0, 1) + y * Row(m, 1, 1) + Row(m, 2, 1)) / w};
}

double Cross(const KroZVector2& a, const KroZVector2& b)
{
    return a.x * b.y - a.y * b.x;
}

KroZVector2 Unit(const KroZVector2& v)
{
    const double len = v.Length();
    return len == 0.0 ? v : v * (1.0 / len);
}

double LargestMagnitude(std::initializer_list<double> values)
{
    double m = 0.0;
    for (double v : values)
        m = std::max(m, std::fabs(v));
    return m;
}

// floor(v + 0.5) shifted left, as a signed 64-bit value; 0 below the range or for NaN.
int64_t FixedConstant(double v, int shift)
{
    const double r = std::floor(v + 0.5);
    if (!(r >= -9.2233720368547758e18) || r >= 9.2233720368547758e18)
        return 0;
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(r)) << shift);
}

} // namespace

KroZAffin::KroZAffin() : m_Matrix(KroZMatrix3::m_unit), m_RMatrix(KroZMatrix3::m_unit)
{
    CalcIntegerConvert();
}

_KROZVECTOR2 KroZAffin::Convert(const _KROZVECTOR2& p) const
{
    if (!m_bConvert)
        return p;
    const _KROZVECTOR2 q = Project(m_Matrix, p.x, p.y);
    return {m_dZoom * q.x, m_dZoom * q.y};
}

_KROZVECTOR2 KroZAffin::Rconvert(const _KROZVECTOR2& p) const
{
    if (!m_bConvert)
        return p;
    return Project(m_RMatrix, p.x * m_dRZoom, p.y * m_dRZoom);
}

int16_t KroZAffin::CalcMatrix(KroZMatrix3* result, const KroZVector2* src, const KroZVector2* dst)
{
    const KroZMatrix3 s = RowsOf(src);
    const KroZMatrix3 d = RowsOf(dst);
    KroZMatrix3 si, di;
    if (d.Rev(&di) != 0 || s.Rev(&si) != 0)
        return KROZ_ERR_SINGULAR;
    const KroZVector3 l = RowTimes(src[3], si);
    if (l.v[0] == 0.0 || l.v[1] == 0.0 || l.v[2] == 0.0)
        return KROZ_ERR_SINGULAR;
    const KroZVector3 m = RowTimes(dst[3], di);
    KroZMatrix3 k;
    for (int i = 0; i < 3; ++i)
        Row(k, i, i) = m.v[i] / l.v[i];
    *result = RowProduct(RowProduct(si, k), d);
    return 0;
}

int16_t KroZAffin::SetMapping(const KroZVector2* src, const KroZVector2* dst)
{
    int16_t status = CalcMatrix(&m_Matrix, src, dst);
    m_bConvert = 0;
    if (status != 0)
        return status;
    status = CalcMatrix(&m_RMatrix, dst, src);
    if (status != 0)
        return status;
    for (int i = 0; i < 3; ++i) {
        const KroZVector3 row(m_Matrix.v[i]);
        const KroZVector3 diff(row.v[0] - (i == 0), row.v[1] - (i == 1), row.v[2] - (i == 2));
        if (diff.Length() > row.Length() * KroZMath::m_allowance)
            m_bConvert = 1;
    }
    CalcIntegerConvert();
    return 0;
}

int16_t KroZAffin::SetMapping(const KroZVector2* box)
{
    KroZVector2 c;
    for (int i = 0; i < 4; ++i)
        c = c + box[i];
    c = c * 0.25;
    const KroZVector2 u = Unit((box[1] - box[0]) + (box[2] - box[3]));
    const KroZVector2 v = Unit((box[2] - box[1]) + (box[3] - box[0]));
    const double det = Cross(u, v);
    if (det == 0.0)
        return KROZ_ERR_SINGULAR;
    // About the centre, the point in the basis of u and v: u goes onto the x axis, v onto y.
    const auto straighten = [&](const KroZVector2& p) {
        const KroZVector2 d = p - c;
        return c + KroZVector2((d.x * v.y - d.y * v.x) / det, (u.x * d.y - u.y * d.x) / det);
    };
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int i = 0; i < 3; ++i) {
        const KroZVector2 q = straighten(box[i]);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    const KroZVector2 dst[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return SetMapping(box, dst);
}

int16_t KroZAffin::SetZoom(double zoom)
{
    m_dZoom = zoom;
    m_dRZoom = 1.0 / zoom;
    CalcIntegerConvert();
    return 0;
}

int16_t KroZAffin::CalcIntegerConvert()
{
    const KroZMatrix3& r = m_RMatrix;
    const double rz = m_dRZoom;
    const double a00 = Row(r, 0, 0) * rz, a01 = Row(r, 0, 1) * rz, a02 = Row(r, 0, 2) * rz;
    const double a10 = Row(r, 1, 0) * rz, a11 = Row(r, 1, 1) * rz, a12 = Row(r, 1, 2) * rz;
    const double a20 = Row(r, 2, 0), a21 = Row(r, 2, 1), a22 = Row(r, 2, 2);
    // Keep every coefficient, the constants before their shift and the denominator over offsets
    // of +-32768 below 2^31.
    const double s1 = 32000.0 / LargestMagnitude({a00, a01, a02, a10, a11, a12});
    const double s2 = 2097152000.0 / LargestMagnitude({a20, a21, a22});
    const double s3 = 32000.0 / (32768.0 * std::fabs(a02) + 32768.0 * std::fabs(a12) + std::fabs(a22));
    const double s = std::min({s1, s2, s3});
    const double coef[6] = {a00, a01, a02, a10, a11, a12};
    for (int i = 0; i < 6; ++i)
        m_nIntCoef[i] = KroZMath::CnvINT32S(coef[i] * s * 65536.0);
    m_llIntConst[0] = FixedConstant(a20 * s, 32);
    m_llIntConst[1] = FixedConstant(a21 * s, 32);
    m_llIntConst[2] = FixedConstant(a22 * s, 16);
    return 0;
}

bool KroZAffin::IsValidBox(const KroZVector2* p)
{
    const double d0 = Cross(p[1] - p[0], p[3] - p[0]);
    if (d0 == 0.0 || !(Cross(p[2] - p[0], p[3] - p[0]) / d0 > 0) || !(Cross(p[1] - p[0], p[2] - p[0]) / d0 > 0))
        return false;
    const double d1 = Cross(p[0] - p[1], p[2] - p[1]);
    return d1 != 0.0 && Cross(p[3] - p[1], p[2] - p[1]) / d1 > 0 && Cross(p[0] - p[1], p[3] - p[1]) / d1 > 0;
}

KroZVector3 KroZAffin::GetHosenVector(double scale) const
{
    const KroZVector3 a(Row(m_Matrix, 0, 0), Row(m_Matrix, 0, 1), Row(m_Matrix, 0, 2) * scale);
    const KroZVector3 b(Row(m_Matrix, 1, 0), Row(m_Matrix, 1, 1), Row(m_Matrix, 1, 2) * scale);
    const KroZVector3 n(b.v[1] * a.v[2] - a.v[1] * b.v[2], a.v[0] * b.v[2] - b.v[0] * a.v[2],
                        a.v[1] * b.v[0] - a.v[0] * b.v[1]);
    const double len = n.Length();
    return len == 0.0 ? n : KroZVector3(n.v[0] / len, n.v[1] / len, n.v[2] / len);
}
