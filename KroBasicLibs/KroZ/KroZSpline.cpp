#include "KroZSpline.h"

#include "KroZMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr int kTableCount = 9;
constexpr int kMaxBisections = 100;
// Parameter offset of the outer bracketing point when no step was given.
constexpr double kDefaultBracketStep = 0.01;

bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= std::fabs(b) * KroZMath::m_allowance;
}

// Points of a walk with parameter step delta: ceil(1 / delta), a sum that falls short of an
// integer by rounding only counting as that integer; -1 when it does not fit a count.
int64_t WalkIntervals(double delta)
{
    const double q = 1.0 / delta;
    if (!(q > 0.0) || q > static_cast<double>(INT32_MAX - 2))
        return -1;
    return static_cast<int64_t>(std::ceil(q - q * KroZMath::m_allowance));
}
}

KroZSpline::~KroZSpline()
{
    Delete();
}

void KroZSpline::Delete()
{
    m_Tables.DeleteFunc();
    m_KnotIndex.DeleteFunc();
    m_pH = m_pD = m_pW = m_pT = m_pZX = m_pZY = m_pX = m_pY = m_pZ = nullptr;
    m_nPointNum = 0;
}

bool KroZSpline::Init(int n)
{
    if (n < 3)
        return false;
    if (n == m_nPointNum && m_pH != nullptr)
        return true;
    Delete();
    const int32_t stride = n + 1;
    if (stride > INT32_MAX / kTableCount)
        return false;
    double* p = m_Tables.NewFunc(stride * kTableCount, 1);
    if (p == nullptr || m_KnotIndex.NewFunc(stride, 1) == nullptr) {
        Delete();
        return false;
    }
    double** tables[kTableCount] = {&m_pH, &m_pD, &m_pW, &m_pT, &m_pZX, &m_pZY, &m_pX, &m_pY, &m_pZ};
    for (int k = 0; k < kTableCount; ++k)
        *tables[k] = p + static_cast<size_t>(k) * static_cast<size_t>(stride);
    std::fill(p, p + static_cast<size_t>(stride) * kTableCount, 0.0);
    m_nPointNum = n;
    return true;
}

template <class Fill>
int KroZSpline::InitWith(int n, double step, int count, bool bClosed, Fill fill)
{
    if (!(step >= 0.0) || count < 0 || (step == 0.0 && count <= 2))
        return 0;
    if (!Init(n))
        return 0;
    m_nKind = kKindNone;  // until the new tables stand
    m_dStep = step;
    m_nStepNum = count;
    fill(m_pX, m_pY);
    bool bOk = false;
    if (bClosed) {
        m_pX[n] = m_pX[0];
        m_pY[n] = m_pY[0];
        bOk = maketable4(m_pT, m_pX, m_pY, m_pZX, m_pZY);
    } else {
        bOk = maketable2(m_pT, m_pX, m_pY, m_pZX, m_pZY);
    }
    if (!bOk)
        return 0;
    const double delta = step != 0.0 ? step / m_dLength : 1.0 / static_cast<double>(count - 1);
    const int64_t intervals = WalkIntervals(delta);
    if (intervals < 1)
        return 0;
    m_dDelta = delta;
    m_dCur = -delta;
    m_nCurStep = -1;
    m_nKind = bClosed ? kKindClosed : kKindOpen;
    m_nStepNum = static_cast<int32_t>(bClosed ? intervals : intervals + 1);
    return m_nStepNum;
}

int KroZSpline::InitFromArrays(int n, const double* x, const double* y, double step, int count, bool bClosed)
{
    if (x == nullptr || y == nullptr)
        return 0;
    return InitWith(n, step, count, bClosed, [n, x, y](double* px, double* py) {
        std::copy(x, x + n, px);
        std::copy(y, y + n, py);
    });
}

int KroZSpline::InitFromPolygon(const KroZPolygon2& polygon, double step, int count, bool bClosed)
{
    const int n = polygon.GetNum();
    const _KROZVECTOR2* pts = polygon.Data();
    return InitWith(n, step, count, bClosed, [n, pts](double* px, double* py) {
        for (int i = 0; i < n; ++i) {
            px[i] = pts[i].x;
            py[i] = pts[i].y;
        }
    });
}

int KroZSpline::Init(int n, const double* x, const double* y, double step, int count)
{
    return InitFromArrays(n, x, y, step, count, false);
}

int KroZSpline::Init2(int n, const double* x, const double* y, double step, int count)
{
    return InitFromArrays(n, x, y, step, count, true);
}

int KroZSpline::Init(const KroZPolygon2& polygon, double step, int count)
{
    return InitFromPolygon(polygon, step, count, false);
}

int KroZSpline::Init2(const KroZPolygon2& polygon, double step, int count)
{
    return InitFromPolygon(polygon, step, count, true);
}

int KroZSpline::GatherDistinctKnots(const double* u, int last)
{
    int32_t* idx = m_KnotIndex.GetBuffer();
    int m = 0;
    for (int i = 0; i <= last; ++i) {
        if (i == 0 || u[i] != u[i - 1])
            idx[m++] = i;
    }
    return m;
}

void KroZSpline::ScatterCoefficients(const double* u, double* z, int m, int last) const
{
    const int32_t* idx = m_KnotIndex.GetBuffer();
    // idx[k] >= k, so walking down never overwrites a compact value still to be moved.
    for (int k = m - 1; k >= 0; --k)
        z[idx[k]] = z[k];
    for (int i = 1; i <= last; ++i) {
        if (u[i] == u[i - 1])
            z[i] = z[i - 1];
    }
}

void KroZSpline::maketable(const double* u, const double* v, double* z)
{
    const int n = m_nPointNum;
    const int m = GatherDistinctKnots(u, n - 1);
    const int32_t* idx = m_KnotIndex.GetBuffer();
    if (m < 3) {
        std::fill(z, z + n, 0.0);
        return;
    }
    auto U = [u, idx](int k) { return u[idx[k]]; };
    auto V = [v, idx](int k) { return v[idx[k]]; };
    double* h = m_pH;
    double* d = m_pD;
    z[0] = 0.0;
    z[m - 1] = 0.0;
    for (int k = 0; k < m - 1; ++k) {
        h[k] = U(k + 1) - U(k);
        d[k + 1] = (V(k + 1) - V(k)) / h[k];
    }
    z[1] = d[2] - d[1] - h[0] * z[0];
    d[1] = 2.0 * (U(2) - U(0));
    for (int k = 1; k < m - 2; ++k) {
        const double q = h[k] / d[k];
        z[k + 1] = d[k + 2] - d[k + 1] - q * z[k];
        d[k + 1] = 2.0 * (U(k + 2) - U(k)) - q * h[k];
    }
    z[m - 2] -= h[m - 2] * z[m - 1];
    for (int k = m - 2; k > 0; --k)
        z[k] = (z[k] - h[k] * z[k + 1]) / d[k];
    ScatterCoefficients(u, z, m, n - 1);
}

bool KroZSpline::maketable3(const double* u, const double* v, double* z)
{
    const int n = m_nPointNum;
    const int count = GatherDistinctKnots(u, n);
    const int32_t* idx = m_KnotIndex.GetBuffer();
    const int m = count - 1;  // intervals of one period
    if (m < 3)
        return false;
    auto U = [u, idx](int k) { return u[idx[k]]; };
    auto V = [v, idx](int k) { return v[idx[k]]; };
    double* h = m_pH;
    double* d = m_pD;
    double* w = m_pW;
    for (int k = 0; k < m; ++k) {
        h[k] = U(k + 1) - U(k);
        w[k] = (V(k + 1) - V(k)) / h[k];
    }
    w[m] = w[0];
    for (int k = 1; k < m; ++k)
        d[k] = 2.0 * (U(k + 1) - U(k - 1));
    d[m] = 2.0 * (h[m - 1] + h[0]);
    for (int k = 1; k <= m; ++k)
        z[k] = w[k] - w[k - 1];
    w[1] = h[0];
    w[m - 1] = h[m - 1];
    w[m] = d[m];
    for (int k = 2; k < m - 1; ++k)
        w[k] = 0.0;
    for (int k = 1; k < m; ++k) {
        const double q = h[k] / d[k];
        z[k + 1] -= q * z[k];
        d[k + 1] -= q * h[k];
        w[k + 1] -= q * w[k];
    }
    w[0] = w[m];
    z[0] = z[m];
    for (int k = m - 2; k >= 0; --k) {
        const double q = h[k] / d[k + 1];
        z[k] -= q * z[k + 1];
        w[k] -= q * w[k + 1];
    }
    const double r = z[0] / w[0];
    z[0] = r;
    z[m] = r;
    for (int k = 1; k < m; ++k)
        z[k] = (z[k] - r * w[k]) / d[k];
    ScatterCoefficients(u, z, count, n);
    return true;
}

bool KroZSpline::ChordParameters(double* t, const double* x, const double* y, int nChords, int minChords)
{
    t[0] = 0.0;
    int nonZero = 0;
    for (int i = 0; i < nChords; ++i) {
        const double len = std::hypot(x[i + 1] - x[i], y[i + 1] - y[i]);
        if (len != 0.0)
            ++nonZero;
        t[i + 1] = t[i] + len;
    }
    const double total = t[nChords];
    if (nonZero < minChords || !(total != 0.0) || !std::isfinite(total))
        return false;
    m_dLength = total;
    for (int i = 1; i <= nChords; ++i)
        t[i] /= total;
    return true;
}

bool KroZSpline::maketable2(double* t, const double* x, const double* y, double* zx, double* zy)
{
    if (!ChordParameters(t, x, y, m_nPointNum - 1, 2))
        return false;
    maketable(t, x, zx);
    maketable(t, y, zy);
    return true;
}

bool KroZSpline::maketable4(double* t, const double* x, const double* y, double* zx, double* zy)
{
    if (!ChordParameters(t, x, y, m_nPointNum, 3))
        return false;
    return maketable3(t, x, zx) && maketable3(t, y, zy);
}

double KroZSpline::EvaluateAt(double s, const double* u, const double* v, const double* z, int last,
                              double* derivative) const
{
    int lo = 0;
    int hi = last;
    while (lo < hi) {
        const int k = (lo + hi) / 2;
        if (s <= u[k])
            hi = k;
        else
            lo = k + 1;
    }
    int i = lo > 0 ? lo - 1 : 0;
    // Only a start at the first knot can land on a zero interval (repeated first points).
    while (i < last - 1 && u[i + 1] == u[i])
        ++i;
    const double h = u[i + 1] - u[i];
    if (h == 0.0) {
        if (derivative != nullptr)
            *derivative = 0.0;
        return v[i];
    }
    const double dd = s - u[i];
    const double b = (v[i + 1] - v[i]) / h - (z[i + 1] + 2.0 * z[i]) * h;
    if (derivative != nullptr)
        *derivative = b + dd * (6.0 * z[i] + dd * 3.0 * (z[i + 1] - z[i]) / h);
    return v[i] + dd * (b + dd * (3.0 * z[i] + dd * (z[i + 1] - z[i]) / h));
}

double KroZSpline::spline(double s, const double* u, const double* v, const double* z, double* derivative) const
{
    return EvaluateAt(s, u, v, z, m_nPointNum - 1, derivative);
}

double KroZSpline::spline3(double s, const double* u, const double* v, const double* z, double* derivative) const
{
    const int n = m_nPointNum;
    const double period = u[n] - u[0];
    if (period > 0.0 && std::isfinite(s)) {
        if (s < u[0] || s > u[n])
            s -= std::floor((s - u[0]) / period) * period;
    }
    const double value = EvaluateAt(s, u, v, z, n, nullptr);
    if (derivative != nullptr)
        *derivative = 0.0;
    return value;
}

void KroZSpline::spline2(double t, double* x, double* y, const double* tt, const double* px, const double* py,
                         const double* zx, const double* zy, double* dx, double* dy) const
{
    double vx = 0.0;
    double vy = 0.0;
    if (Kind() == kKindOpen) {
        vx = spline(t, tt, px, zx, dx);
        vy = spline(t, tt, py, zy, dy);
    } else if (Kind() == kKindClosed) {
        vx = spline3(t, tt, px, zx, dx);
        vy = spline3(t, tt, py, zy, dy);
    }
    if (x != nullptr)
        *x = vx;
    if (y != nullptr)
        *y = vy;
}

void KroZSpline::maketable()
{
    maketable(m_pX, m_pY, m_pZ);
}

double KroZSpline::spline(double s, double* derivative) const
{
    return spline(s, m_pX, m_pY, m_pZ, derivative);
}

bool KroZSpline::maketable2()
{
    return maketable2(m_pT, m_pX, m_pY, m_pZX, m_pZY);
}

bool KroZSpline::maketable4()
{
    return maketable4(m_pT, m_pX, m_pY, m_pZX, m_pZY);
}

void KroZSpline::spline2(double t, double* x, double* y, double* dx, double* dy) const
{
    spline2(t, x, y, m_pT, m_pX, m_pY, m_pZX, m_pZY, dx, dy);
}

bool KroZSpline::SplineFor(double t, double* x, double* y, double* dx, double* dy) const
{
    if (!(t >= 0.0 && t <= 1.0))
        return false;
    spline2(t, x, y, dx, dy);
    return true;
}

bool KroZSpline::SplineFor(double t, KroZVector2& point, double* dx, double* dy) const
{
    return SplineFor(t, &point.x, &point.y, dx, dy);
}

KroZVector2 KroZSpline::PointAt(double t) const
{
    KroZVector2 p;
    spline2(t, &p.x, &p.y, nullptr, nullptr);
    return p;
}

bool KroZSpline::SplineFor(double x, double* y, double* dxdt, double* dydt, KroZVector2* lower,
                           KroZVector2* upper) const
{
    if (Kind() != kKindOpen)
        return false;
    const int n = m_nPointNum;
    const bool bBrackets = lower != nullptr && upper != nullptr;
    const double outer = std::min(m_dStep > 0.0 ? m_dStep : kDefaultBracketStep, 1.0);
    if (x < m_pX[0]) {
        if (bBrackets) {
            *lower = KroZVector2(m_pX[0], m_pY[0]);
            *upper = PointAt(outer);
        }
        return false;
    }
    if (x > m_pX[n - 1]) {
        if (bBrackets) {
            *lower = PointAt(1.0 - outer);
            *upper = KroZVector2(m_pX[n - 1], m_pY[n - 1]);
        }
        return false;
    }
    int lo = 0;
    int hi = n - 1;
    while (lo < hi) {
        const int k = (lo + hi) / 2;
        if (x <= m_pX[k])
            hi = k;
        else
            lo = k + 1;
    }
    const int i = lo > 0 ? lo - 1 : 0;
    double t = 0.0;
    if (NearlyEqual(x, m_pX[i])) {
        t = m_pT[i];
    } else if (NearlyEqual(x, m_pX[i + 1])) {
        t = m_pT[i + 1];
    } else {
        double tLo = m_pT[i];
        double tHi = m_pT[i + 1];
        bool bFound = false;
        for (int round = 0; round < kMaxBisections; ++round) {
            t = 0.5 * (tLo + tHi);
            const double xp = spline(t, m_pT, m_pX, m_pZX, nullptr);
            if (std::fabs(xp - x) <= std::fabs(xp) * KroZMath::m_allowance) {
                bFound = true;
                break;
            }
            if (x <= xp)
                tHi = t;
            else
                tLo = t;
        }
        if (!bFound) {
            if (bBrackets) {
                *lower = KroZVector2(m_pX[i], m_pY[i]);
                *upper = KroZVector2(m_pX[i + 1], m_pY[i + 1]);
            }
            return false;
        }
    }
    if (dxdt != nullptr)
        spline(t, m_pT, m_pX, m_pZX, dxdt);
    const double value = spline(t, m_pT, m_pY, m_pZY, dydt);
    if (y != nullptr)
        *y = value;
    return true;
}

bool KroZSpline::WalkPoint(double t, double* x, double* y, double* dx, double* dy) const
{
    m_dCur = t;
    spline2(t, x, y, dx, dy);
    return true;
}

bool KroZSpline::GetFirstPoint(double* x, double* y, double* dx, double* dy) const
{
    if (Kind() == kKindNone)
        return false;
    m_nCurStep = 0;
    return WalkPoint(0.0, x, y, dx, dy);
}

bool KroZSpline::GetFirstPoint(KroZVector2& point, double* dx, double* dy) const
{
    return GetFirstPoint(&point.x, &point.y, dx, dy);
}

bool KroZSpline::GetNextPoint(double* x, double* y, double* dx, double* dy) const
{
    if (Kind() == kKindNone || m_dCur >= 1.0)
        return false;
    // The parameter comes from the step index, not from summed steps: rounding can then neither
    // add a point just below 1 nor drop the last one.
    const int32_t k = m_nCurStep + 1;
    const int32_t last = m_nKind == kKindClosed ? m_nStepNum : m_nStepNum - 1;
    const double t = k >= last ? 1.0 : std::min(static_cast<double>(k) * m_dDelta, 1.0);
    m_nCurStep = k;
    return WalkPoint(t, x, y, dx, dy);
}

bool KroZSpline::GetNextPoint(KroZVector2& point, double* dx, double* dy) const
{
    return GetNextPoint(&point.x, &point.y, dx, dy);
}

double KroZSpline::GetControlPoint(int i) const
{
    if (i < 0 || i >= m_nPointNum || m_pT == nullptr)
        return -1.0;
    return m_pT[i];
}

KroZRectW KroZSpline::GetValidRectW() const
{
    KroZRectW r(2147483647.0, 2147483647.0, -2147483648.0, -2147483648.0);
    auto widen = [&r](const _KROZVECTOR2& p) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::min(r.top, p.y);
        r.bottom = std::max(r.bottom, p.y);
    };
    if (Kind() == kKindNone)
        return r;
    const int n = m_nPointNum;
    for (int i = 0; i < n; ++i)
        widen(KroZVector2(m_pX[i], m_pY[i]));
    const int pieces = m_nKind == kKindClosed ? n : n - 1;
    const double* coeff[2] = {m_pZX, m_pZY};
    const double* value[2] = {m_pX, m_pY};
    for (int i = 0; i < pieces; ++i) {
        const double h = m_pT[i + 1] - m_pT[i];
        if (!(h > 0.0))
            continue;
        for (int c = 0; c < 2; ++c) {
            const double* z = coeff[c];
            const double* v = value[c];
            // The piece's derivative in d = t - t_i: qa d^2 + qb d + qc.
            const double qa = 3.0 * (z[i + 1] - z[i]) / h;
            const double qb = 6.0 * z[i];
            const double qc = (v[i + 1] - v[i]) / h - (z[i + 1] + 2.0 * z[i]) * h;
            double roots[2];
            int nRoots = 0;
            if (qa == 0.0) {
                if (qb != 0.0)
                    roots[nRoots++] = -qc / qb;
            } else {
                const double disc = qb * qb - 4.0 * qa * qc;
                if (disc >= 0.0) {
                    const double sq = std::sqrt(disc);
                    roots[nRoots++] = (-qb + sq) / (2.0 * qa);
                    roots[nRoots++] = (-qb - sq) / (2.0 * qa);
                }
            }
            for (int k = 0; k < nRoots; ++k) {
                if (roots[k] > 0.0 && roots[k] < h)
                    widen(PointAt(m_pT[i] + roots[k]));
            }
        }
    }
    return r;
}
