// Curves derived from other curves: scaling, shading, inverse, composition, solving, distortion
// merging, point reduction and smoothing.

#include "KroZCnvPolyLine.h"

#include "KroZBuffer.h"
#include "KroZMath.h"

#include <cmath>

namespace {
// Operation codes mixed into the make keys of single-operand constructions.
constexpr unsigned int kCodeReverse = 100;
constexpr unsigned int kCodeOptimize = 101;
constexpr unsigned int kCodeSmoothing = 102;
// Smoothing samples beyond this many are refused: the point reduction that follows is quadratic
// in the length of straight runs.
constexpr double kMaxSmoothingSamples = 65536.0;

// A copy of base with the parameters mixed in, or the empty key when base is empty.
KroZCacheManKey OperationKey(const KroZCacheManKey& base, std::initializer_list<double> params, unsigned int code)
{
    KroZCacheManKey key;
    if (base.IsEmpty())
        return key;
    key = base;
    for (double v : params)
        key.SetFLT64(v);
    key.Append(code);
    return key;
}

// Sets curve to the source's points, each passed through map, stored backwards when bBackwards;
// fewer than 2 points reset it.
template <class Map>
KROZSTATUS SetMappedPoints(KroZCnvPolyLine& curve, const KroZCnvPolyLine& source, bool bBackwards, Map map)
{
    const int n = source.GetPointNum();
    if (n < 2)
        return curve.ResetPoint();
    KroZBuffer<_KROZVECTOR2> buffer;
    _KROZVECTOR2* p = buffer.NewFunc(n, 1);
    if (p == nullptr)
        return -1;
    for (int i = 0; i < n; ++i)
        p[bBackwards ? n - 1 - i : i] = map(source.GetPoints()[i]);
    return curve.SetPoint(p, n, 0);
}
}

KROZSTATUS KroZCnvPolyLine::Set(const KroZCnvPolyLine& source, double a, double b)
{
    // A factor of 0 or below turns the x order round: storing backwards keeps x ascending.
    return SetMappedPoints(*this, source, a <= 0.0,
                           [a, b](const _KROZVECTOR2& s) { return _KROZVECTOR2{a * s.x, b * s.y}; });
}

KROZSTATUS KroZCnvPolyLine::SetForShading(const KroZCnvPolyLine& source, double k)
{
    return SetMappedPoints(*this, source, false, [k](const _KROZVECTOR2& s) {
        return _KROZVECTOR2{s.x, 1.0 / ((1.0 / s.y - 1.0) * k + 1.0)};
    });
}

KROZSTATUS KroZCnvPolyLine::SetReverse(const KroZCnvPolyLine& q)
{
    const int n = q.m_nPointNum;
    if (n < 2)
        return ResetPoint();
    const KroZCacheManKey key = OperationKey(q.m_MakeKey, {}, kCodeReverse);
    return CachedConstruct(this, key, [this, &q, n]() -> Computed {
        KroZBuffer<_KROZVECTOR2> buffer;
        _KROZVECTOR2* p = buffer.NewFunc(n, 1);
        if (p == nullptr)
            return {-1, false, false};
        for (int i = 0; i < n; ++i)
            p[i] = {q.m_pPoint[i].y, q.m_pPoint[i].x};
        const KROZSTATUS status = SetPoint(p, n, 1);
        return {status, status == KROZ_OK, status == KROZ_OK};
    });
}

KroZCnvPolyLine KroZCnvPolyLine::operator*(const KroZCnvPolyLine& b) const
{
    KroZCnvPolyLine result;
    const KroZCnvPolyLine& a = *this;
    if (a.m_nPointNum < 2) {
        if (b.m_nPointNum >= 2)
            result = b;
        return result;
    }
    if (b.m_nPointNum < 2) {
        result = a;
        return result;
    }
    const KroZCacheManKey key = CalcMixKeyFast(a, b, OPERATION_MULTIPLY);
    CachedConstruct(&result, key, [&result, &a, &b]() -> Computed {
        KroZCnvPolyLine inverse;
        if (inverse.SetReverse(b) != KROZ_OK)
            return {-1, false, false};
        const int na = a.m_nPointNum;
        const int nb = b.m_nPointNum;
        KroZBuffer<_KROZVECTOR2> buffer;
        _KROZVECTOR2* p = buffer.NewFunc(na + nb, 1);
        if (p == nullptr)
            return {-1, false, false};
        // A point wherever either operand has one: b's points carried through a, and a's points
        // pulled back through b's inverse.
        for (int i = 0; i < nb; ++i)
            p[i] = {b.m_pPoint[i].x, a.Convert(b.m_pPoint[i].y, 0)};
        for (int i = 0; i < na; ++i)
            p[nb + i] = {inverse.Convert(a.m_pPoint[i].x, 0), a.m_pPoint[i].y};
        const KROZSTATUS status = result.SetPointInternal(p, na + nb, 1);
        return {status, status == KROZ_OK, status == KROZ_OK};
    });
    return result;
}

KROZSTATUS KroZCnvPolyLine::Solve(KroZCnvPolyLine* out, const KroZCnvPolyLine& p, const KroZCnvPolyLine& q)
{
    if (out == nullptr)
        return -1;
    KroZCnvPolyLine inverse;
    const KROZSTATUS status = inverse.SetReverse(q);
    if (status == KROZ_OK)
        *out = inverse * p;
    return status;
}

namespace {
// A relative distortion curve (r, d) as the absolute one (r, r * (1 + d)).
KROZSTATUS ToAbsolute(const KroZCnvPolyLine& relative, KroZCnvPolyLine* absolute)
{
    const int n = relative.GetPointNum();
    KroZBuffer<_KROZVECTOR2> buffer;
    _KROZVECTOR2* p = buffer.NewFunc(n, 1);
    if (p == nullptr)
        return -1;
    for (int i = 0; i < n; ++i) {
        const _KROZVECTOR2& s = relative.GetPoints()[i];
        p[i] = {s.x, s.x * (1.0 + s.y)};
    }
    return absolute->SetPoint(p, n, 0);
}
}

KROZSTATUS KroZCnvPolyLine::MergeDistortion(KroZCnvPolyLine* out, const KroZCnvPolyLine& p, const KroZCnvPolyLine& q)
{
    if (out == nullptr)
        return -1;
    if (p.m_nPointNum < 2 || p.m_pPoint == nullptr) {
        *out = q;
        return KROZ_OK;
    }
    if (q.m_nPointNum < 2) {
        *out = p;
        return KROZ_OK;
    }
    const KroZCacheManKey key = CalcMixKeyFast(p, q, OPERATION_MERGE_DISTORTION);
    return CachedConstruct(out, key, [out, &p, &q]() -> Computed {
        KroZCnvPolyLine u;
        KroZCnvPolyLine v;
        if (ToAbsolute(p, &u) != KROZ_OK || ToAbsolute(q, &v) != KROZ_OK)
            return {-1, false, false};
        const KroZCnvPolyLine r = u * v;
        const int nr = r.m_nPointNum;
        if (nr <= 1 || nr > p.m_nPointNum + q.m_nPointNum || !(std::fabs(r.m_pPoint[0].x) <= KroZMath::m_allowance))
            return {-1, false, false};
        KroZBuffer<_KROZVECTOR2> buffer;
        _KROZVECTOR2* merged = buffer.NewFunc(nr, 1);
        if (merged == nullptr)
            return {-1, false, false};
        merged[0] = {0.0, 0.0};
        int m = 1;
        for (int i = 1; i < nr; ++i) {
            const _KROZVECTOR2& s = r.m_pPoint[i];
            // Both curves normally start at radius 0, so the composition holds radius 0 twice;
            // a ratio there is 0 / 0, and the curve already starts at (0, 0).
            if (std::fabs(s.x) <= KroZMath::m_allowance)
                continue;
            merged[m++] = {s.x, (s.y - s.x) / s.x};
        }
        const KROZSTATUS status = out->SetPoint(merged, m, 0);
        return {status, status == KROZ_OK, status == KROZ_OK};
    });
}

namespace {
// Whether some point m in [from, to) lies t or more off the chord from anchor to end.
bool AnyDeviates(const _KROZVECTOR2* p, const _KROZVECTOR2& anchor, const _KROZVECTOR2& end, int from, int to,
                 double t)
{
    for (int m = from; m < to; ++m) {
        const double dev = end.x == anchor.x
                               ? anchor.y - p[m].y
                               : anchor.y + (p[m].x - anchor.x) * (end.y - anchor.y) / (end.x - anchor.x) - p[m].y;
        if (std::fabs(dev) >= t)
            return true;
    }
    return false;
}
}

KROZSTATUS KroZCnvPolyLine::Optimize(double tolerance)
{
    const int n = m_nPointNum;
    if (n < 5 || !(tolerance > 0.0))
        return KROZ_OK;
    const KroZCacheManKey key = OperationKey(m_MakeKey, {tolerance}, kCodeOptimize);
    return CachedConstruct(this, key, [this, n, tolerance]() -> Computed {
        KroZBuffer<_KROZVECTOR2> buffer;
        _KROZVECTOR2* kept = buffer.NewFunc(n, 1);
        if (kept == nullptr)
            return {-1, false, false};
        const _KROZVECTOR2* p = m_pPoint;
        int count = 0;
        kept[count++] = p[0];
        kept[count++] = p[1];
        int anchor = 1;
        int i = 2;
        while (i < n - 2) {
            int j = i + 1;
            while (j < n - 2 && !AnyDeviates(p, p[anchor], p[j], i, j, tolerance))
                ++j;
            kept[count++] = p[j - 1];
            anchor = j - 1;
            i = j;
        }
        for (; i < n; ++i)
            kept[count++] = p[i];
        if (count == n)
            return {KROZ_OK, false, true};
        const KROZSTATUS status = SetPoint(kept, count, 0);
        return {status, status == KROZ_OK, status == KROZ_OK};
    });
}

KROZSTATUS KroZCnvPolyLine::Smoothing(double width, double step, double tolerance)
{
    const int n = m_nPointNum;
    if (n < 2)
        return KROZ_OK;
    const double xs = m_pPoint[0].x - width;
    const double xe = m_pPoint[n - 1].x + width + step / 2.0;
    const double q = std::ceil((xe - xs) / step - KroZMath::m_allowance);
    if (!(step > 0.0) || !std::isfinite(q) || q > kMaxSmoothingSamples)
        return -1;
    // A negative width can leave no span at all; the count is converted only when it is one.
    const int m = q < 2.0 ? 0 : static_cast<int>(q);
    const KroZCacheManKey key = OperationKey(m_MakeKey, {width, step, tolerance}, kCodeSmoothing);
    return CachedConstruct(this, key, [this, m, xs, xe, width, step, tolerance]() -> Computed {
        if (m < 2)
            return {KROZ_OK, false, true};
        KroZBuffer<_KROZVECTOR2> buffer;
        _KROZVECTOR2* samples = buffer.NewFunc(m + 1, 1);
        // Reported as success with the curve unchanged, but never cached: memory was short,
        // not the curve.
        if (samples == nullptr)
            return {KROZ_OK, false, false};
        int count = 0;
        for (; count <= m; ++count) {
            const double x = xs + static_cast<double>(count) * step;
            if (!(x < xe))
                break;
            const double sum = Convert(x - width / 2.0, 0) + Convert(x - width / 4.0, 0) + Convert(x, 0) +
                               Convert(x + width / 2.0, 0) + Convert(x + width / 4.0, 0);
            samples[count] = {x, sum / 5.0};
        }
        KROZSTATUS status = SetPoint(samples, count, 0);
        if (status == KROZ_OK)
            status = Optimize(tolerance);
        return {status, status == KROZ_OK, status == KROZ_OK};
    });
}
